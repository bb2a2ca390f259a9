/*
 * Checks that the schedule command of the main window opens frmScheduler listing the jobs in the
 * user's crontab. The test sets up a busybox crontab spool in the session folder and installs one
 * job there. It points the CrontabCommand setting at that spool and starts a cron daemon in the
 * foreground. A zero-delay timer reads the open scheduler's title and job rows and then rejects
 * it. The command can then return and the collected text can be compared.
 */
#include "Database.h"
#include "TestSession.h"
#include "frmCalidora.h"
#include "frmScheduler.h"

#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

// Schedule Status Reports opens the scheduler over the user's crontab, named by the crontab
// command of the settings, while a cron daemon runs.
TEST(frmCalidora, ScheduleStatusReportsOpensTheScheduler)
{
    DataFileSession s;
    Database db;
    db.open(s.dataPath(), s.password);
    s.app->setCompanyName(QStringLiteral("Northwind Metrology"));
    s.app->SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    const QString spool = s.dir.path() + QStringLiteral("/spool");
    QDir().mkpath(spool);
    s.app->SaveSetting(QStringLiteral("Scheduler"), QStringLiteral("CrontabCommand"),
        QStringLiteral("busybox crontab -c ") + spool);
    QFile given(s.dir.path() + QStringLiteral("/given"));
    ASSERT_TRUE(given.open(QIODevice::WriteOnly));
    // Runs at 04:15 every day. The grid is expected to show it as "nightly | At 04:15 every day
    // ", trailing blanks included.
    given.write("15 4 * * * /usr/bin/nightly\n");
    given.close();
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("busybox"), { "crontab", "-c", spool, given.fileName() }),
        0);
    // The old value is kept, so the environment can be restored at the end.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (s.dir.path() + QStringLiteral("/config")).toLocal8Bit());
    QProcess crond;
    // With -f, crond stays in the foreground as the QProcess child, so kill stops it.
    crond.start(QStringLiteral("busybox"), { "crond", "-f", "-c", spool });
    ASSERT_TRUE(crond.waitForStarted());

    frmCalidora w(&db);
    w.load();
    s.ui.clear();
    QStringList shown;
    // Runs once events are processed while the command has the scheduler open, and the reject lets
    // the command return.
    QTimer::singleShot(0, &w, [&] {
        auto *scheduler = w.findChild<frmScheduler *>();
        ASSERT_NE(scheduler, nullptr);
        shown << scheduler->windowTitle();
        const QAbstractItemModel *jobs = scheduler->lxGridJobs->model();
        for (int row = 0; row < jobs->rowCount(); ++row)
            shown << jobs->index(row, 0).data().toString() + " | "
                    + jobs->index(row, 1).data().toString();
        scheduler->reject();
    });
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_SCHEDULE"));
    EXPECT_EQ(shown, (QStringList { "Status Report Scheduler", "nightly | At 04:15 every day  " }));
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
    crond.kill();
    crond.waitForFinished();
    qputenv("XDG_CONFIG_HOME", config);
}
