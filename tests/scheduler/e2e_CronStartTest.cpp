// End to end: a real cron daemon (busybox crond on a private spool) runs a job added through
// the scheduler window, and the job starts the program with "-StatusReport" on the user's
// display (an Xvfb server here), where it shows its question about the items due.
#include "Messages.h"
#include "SchedulerFixture.h"
#include "frmScheduler.h"

#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

namespace
{
const QString kProgram = QStringLiteral(CALIDORA_PROGRAM);

// Runs a program to its end; its standard output.
QString output(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A display number no X server uses.
int freeDisplay()
{
    for (int n = 91; n < 200; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

// The process running the program with exactly "-StatusReport", or 0.
qint64 statusReportProcess()
{
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArrayList argv = file.readAll().split('\0');
        if (argv.size() >= 2 && QString::fromLocal8Bit(argv[0]) == kProgram
            && argv[1] == "-StatusReport")
            return pid.toLongLong();
    }
    return 0;
}

struct Servers {
    QProcess xvfb;
    QProcess crond;
    ~Servers()
    {
        for (QProcess *p : { &crond, &xvfb }) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
        }
    }
};
} // namespace

TEST(CronEndToEnd, AJobStartsTheStatusReportOnTheDisplay)
{
    SchedulerFixture f;
    Clock::reset(); // cron runs on the real clock
    const QString data = f.dataFolder() + QStringLiteral("/calidora.mdb");
    int code = -1;
    output(QStringLiteral(CALIDORA_DATA_TOOL), { "new", data }, &code);
    ASSERT_EQ(code, 0);
    output(QStringLiteral(CALIDORA_DATA_TOOL), { "demo", data, "--items", "40" }, &code);
    ASSERT_EQ(code, 0);
    // The settings the started program finds through the session's XDG_CONFIG_HOME.
    const QString config = f.dir.path() + QStringLiteral("/config");
    {
        QSettings user(config + QStringLiteral("/Calidora/Calidora.conf"), QSettings::IniFormat);
        user.setValue(QStringLiteral("Startup/ApplicationDataPath"), f.dataFolder());
        user.setValue(QStringLiteral("Startup/LastFileUsed"), QStringLiteral("calidora.mdb"));
        user.setValue(QStringLiteral("Startup/AdvanceWarning"), QStringLiteral("99"));
    }

    Servers servers;
    const int display = freeDisplay();
    ASSERT_GT(display, 0);
    servers.xvfb.start(QStringLiteral("Xvfb"),
        { QStringLiteral(":%1").arg(display), "-nolisten", "tcp", "-screen", "0", "1024x768x24" });
    ASSERT_TRUE(servers.xvfb.waitForStarted());
    for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
         ++i)
        QThread::msleep(100);
    // The daemon starts with a system service's bare environment, not this test's.
    QProcessEnvironment bare;
    for (const char *name : { "PATH", "HOME", "USER", "LOGNAME" })
        bare.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    servers.crond.setProcessEnvironment(bare);
    servers.crond.start(QStringLiteral("busybox"),
        { "crond", "-f", "-c", f.spool(), "-L", f.dir.path() + QStringLiteral("/crond.log") });
    ASSERT_TRUE(servers.crond.waitForStarted());

    // The session the job is added from.
    qputenv("DISPLAY", QStringLiteral(":%1").arg(display).toLatin1());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    for (const char *name : { "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS" })
        qunsetenv(name);

    // A job for the next minute (the one after, when this one is nearly over).
    QDateTime at = QDateTime::currentDateTime().addSecs(60);
    if (at.time().second() >= 45)
        at = at.addSecs(60);
    f.places.checker = kProgram;
    frmScheduler window(f.places, frmScheduler::Service());
    window.Form_Activate(); // the daemon runs: no question
    EXPECT_TRUE(f.ui.shown().isEmpty());
    window.txtApplication->setText(kProgram);
    window.txtHours->setText(QString::number(at.time().hour()));
    window.txtMins->setText(QString::number(at.time().minute()));
    f.ui.answerInput(QStringLiteral("Status report now"));
    window.cmdAddJob_Click();
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    const QByteArray crontab = f.crontab();
    ASSERT_TRUE(crontab.contains(QStringLiteral("DISPLAY=:%1 ").arg(display).toLatin1()))
        << crontab.toStdString();
    ASSERT_TRUE(crontab.contains("XDG_CONFIG_HOME="));

    // Within two minutes cron starts the program, and its question shows on the display.
    qint64 pid = 0;
    QString windows;
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(150);
    while (QDateTime::currentDateTime() < deadline && windows.isEmpty()) {
        QThread::msleep(500);
        pid = pid ? pid : statusReportProcess();
        if (pid)
            windows = output(QStringLiteral("xdotool"),
                { "search", "--onlyvisible", "--pid", QString::number(pid), "--name", "Calidora" });
    }
    ASSERT_NE(pid, 0) << "cron did not start the program";
    EXPECT_FALSE(windows.isEmpty()) << "no window of the program on the display";
    const QString title
        = output(QStringLiteral("xdotool"), { "getwindowname", windows.split('\n').value(0) });
    EXPECT_EQ(title.trimmed(), AppTitle());
    QProcess::execute(QStringLiteral("kill"), { QString::number(pid) });
}
