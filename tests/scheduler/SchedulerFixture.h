#pragma once

#include "Clock.h"
#include "Schedule.h"
#include "TestSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

// The settings of a run with a schedule of its own: a private crontab spool reached through
// busybox's crontab command, an autostart folder and a lock in a temporary folder. Today is
// Sunday 13 Dec 2026.
struct SchedulerFixture : TestSettings {
    SchedulePlaces places;

    SchedulerFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("spool"));
        start();
        places.crontabCommand = QStringLiteral("busybox crontab -c ") + spool();
        places.autostartFolder = dir.path() + QStringLiteral("/autostart");
        places.lockFile = dir.path() + QStringLiteral("/schedule.lock");
        places.checker = QStringLiteral("/opt/calidora/calidora");
        Clock::set(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    }
    ~SchedulerFixture() { Clock::reset(); }

    QString spool() const { return dir.path() + QStringLiteral("/spool"); }

    // The crontab as the crontab command lists it.
    QByteArray crontab() const
    {
        QProcess p;
        p.start(QStringLiteral("busybox"), { "crontab", "-c", spool(), "-l" });
        p.waitForFinished();
        return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
    }
    // Installs text as the crontab, as the user's own editing would.
    void setCrontab(const QByteArray &text) const
    {
        const QString file = dir.path() + QStringLiteral("/given.cron");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("busybox"), { "crontab", "-c", spool(), file }), 0);
    }
    // A script run by sh as the crontab command.
    QString scriptCommand(const QString &name, const QByteArray &body) const
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        return QStringLiteral("sh ") + path;
    }
};

// A crontab the user made by hand: comments, a variable, blank lines, entries of other programs,
// a line with a carriage return, bytes that are not UTF-8 and a line no cron reads.
inline QByteArray ForeignCrontab()
{
    return QByteArrayLiteral("# my own jobs\n"
                             "MAILTO=me@example.org\n"
                             "\n"
                             "30 5 * * 1-5 /usr/local/bin/backup --all > /dev/null 2>&1\n"
                             "*/5 * * * * /usr/bin/fetchmail -s\r\n"
                             "@reboot /home/me/bin/caf\xe9-start\n"
                             "this line is not understood\n"
                             "# calidora-job: not a record\n");
}
