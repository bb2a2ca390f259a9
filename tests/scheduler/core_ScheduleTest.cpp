/*
 * Tests Schedule, which keeps jobs in the user's crontab through a configurable crontab command
 * and keeps log-on jobs as autostart desktop files. Foreign jobs come first, with our jobs after
 * them, numbered from 1. Changes are serialised by a lock file; a failure throws ScheduleError
 * with a message number and the command's own words, and leaves the crontab as it was. It also
 * tests CronService, which finds a cron daemon in a process tree shaped like /proc and tries to
 * start one.
 */
#include "CronService.h"
#include "Schedule.h"
#include "ScheduleError.h"
#include "SchedulerFixture.h"

#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{
// Daily jobs run every day and the rest every 2 units; Mon and Fri, date 1 and all twelve months
// are set so any kind finds what it needs.
ScheduledJob job(const QString &name, JobTrigger::Kind kind)
{
    ScheduledJob j;
    j.Name = name;
    j.ApplicationName = QStringLiteral("/opt/calidora/calidora");
    j.Parameters = { QStringLiteral("-StatusReport") };
    j.Creator = QStringLiteral("Calidora");
    j.environment = { { "DISPLAY", ":5" } };
    JobTrigger &t = j.Triggers.Add();
    t.TriggerType = kind;
    t.BeginDay = QDate(2026, 12, 13);
    t.StartHour = 7;
    t.StartMinute = 45;
    t.Interval = kind == JobTrigger::Kind::Daily ? 1 : 2;
    t.DaysOfTheWeek = 0b0100010;
    t.MonthDays = 1;
    t.Months = 0xFFF;
    return j;
}

// Returns the message number of a ScheduleError thrown by the action, or 0 when none is thrown;
// other exceptions pass through.
int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ScheduleError &error) {
        return error.message();
    }
    return 0;
}
} // namespace

// Every kind is written and read back whole; the foreign lines stay; removing gives the
// crontab back as it was.
TEST(Schedule, EveryKindReadsBackAndRemoves)
{
    SchedulerFixture f;
    f.setCrontab(ForeignCrontab());
    Schedule schedule(f.places);
    const JobTrigger::Kind kinds[] = { JobTrigger::Kind::Daily, JobTrigger::Kind::Weekly,
        JobTrigger::Kind::MonthlyDate, JobTrigger::Kind::Once, JobTrigger::Kind::AtLogon };
    for (JobTrigger::Kind kind : kinds)
        schedule.CreateTask(job(QStringLiteral("Job %1").arg(int(kind)), kind));
    // Three foreign jobs plus five of ours, the log-on job counted though it lives in the
    // autostart folder.
    ASSERT_EQ(schedule.Count(), 3 + 5);
    EXPECT_TRUE(f.crontab().startsWith(ForeignCrontab()));
    for (int i = 0; i < 5; ++i) {
        // Jobs are numbered from 1, so the three foreign ones are 1–3 and ours follow at 4–8 in
        // the order they were created.
        const ScheduledJob &read = schedule.Job(4 + i);
        const ScheduledJob written = job(QStringLiteral("Job %1").arg(int(kinds[i])), kinds[i]);
        EXPECT_TRUE(read.ours);
        EXPECT_EQ(read.Name, written.Name);
        EXPECT_EQ(read.ApplicationName, written.ApplicationName);
        EXPECT_EQ(read.Parameters, written.Parameters);
        EXPECT_EQ(read.Triggers.Item(1).record(), written.Triggers.Item(1).record());
        EXPECT_EQ(read.ScheduleText(), written.ScheduleText());
    }
    EXPECT_EQ(schedule.Job(8).origin, ScheduledJob::Origin::Autostart);
    // The desktop file is named after the job, lower case with dashes, as "At log-on" gives
    // calidora-at-log-on.desktop in the window tests.
    EXPECT_TRUE(QFile::exists(f.places.autostartFolder + "/calidora-job-7.desktop"));

    // Deleting job 4 over and over removes ours one by one, since the rest move up.
    while (schedule.Count() > 3)
        schedule.Delete(4);
    EXPECT_EQ(f.crontab(), ForeignCrontab());
    EXPECT_TRUE(QDir(f.places.autostartFolder).isEmpty());
    // A foreign entry can be removed too, alone.
    schedule.Delete(2);
    EXPECT_FALSE(f.crontab().contains("fetchmail"));
    EXPECT_TRUE(f.crontab().contains("this line is not understood"));
}

TEST(Schedule, ANameInUseIsRefused)
{
    SchedulerFixture f;
    f.setCrontab(ForeignCrontab());
    Schedule schedule(f.places);
    schedule.CreateTask(job("Report", JobTrigger::Kind::Daily));
    const QByteArray before = f.crontab();
    // Names are compared without case, across kinds (the log-on job goes to autostart, yet is
    // still refused) and across other programs' entries; each refusal is 9085 and leaves the
    // crontab alone.
    EXPECT_EQ(errorOf([&] { schedule.CreateTask(job("report", JobTrigger::Kind::Weekly)); }), 9085);
    EXPECT_EQ(
        errorOf([&] { schedule.CreateTask(job("Report", JobTrigger::Kind::AtLogon)); }), 9085);
    // The names of other programs' entries count too.
    EXPECT_EQ(errorOf([&] { schedule.CreateTask(job("backup", JobTrigger::Kind::Daily)); }), 9085);
    EXPECT_EQ(f.crontab(), before);
}

// A crontab command that fails loses no line and says what went wrong.
TEST(Schedule, FailingCrontabCommands)
{
    SchedulerFixture f;
    f.setCrontab(ForeignCrontab());
    // A script prefix that hands "-l" to busybox crontab on the fixture's spool, so listing works
    // while installing fails in the ways below.
    const QString listing
        = QStringLiteral("if [ \"$1\" = -l ]; then busybox crontab -c %1 -l; exit; fi\n")
              .arg(f.spool());
    // Expected numbers: a command that cannot run or that fails gives 9162 both when listing and
    // when installing; failing to install alone gives 9162; the "not allowed" text gives 9135; a
    // command that exits 0 yet leaves the crontab unchanged gives 9163. The crontab must equal the
    // foreign text after each case.
    const struct {
        QString command;
        int refresh;
        int add;
    } cases[] = {
        { "/nonexistent/crontab", 9162, 9162 },
        { "false", 9162, 9162 },
        { f.scriptCommand(
              "refuses.sh", (listing + "echo 'crontab: disk full' >&2; exit 1\n").toUtf8()),
            0, 9162 },
        { f.scriptCommand("denied.sh",
              (listing
                  + "echo 'You (me) are not allowed to use this program (crontab)' >&2; exit 1\n")
                  .toUtf8()),
            0, 9135 },
        // Says it installed, but did not.
        { f.scriptCommand("forgets.sh", (listing + "exit 0\n").toUtf8()), 0, 9163 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        SchedulePlaces places = f.places;
        places.crontabCommand = c.command;
        Schedule schedule(places);
        EXPECT_EQ(errorOf([&] { schedule.Refresh(); }), c.refresh);
        EXPECT_EQ(
            errorOf([&] { schedule.CreateTask(job("New", JobTrigger::Kind::Daily)); }), c.add);
        EXPECT_EQ(f.crontab(), ForeignCrontab());
    }
    // The message carries the command's own words.
    SchedulePlaces places = f.places;
    // cases[2] is the "disk full" script; its error output must reach the error's detail.
    places.crontabCommand = cases[2].command;
    try {
        Schedule(places).CreateTask(job("New", JobTrigger::Kind::Daily));
        FAIL();
    } catch (const ScheduleError &error) {
        EXPECT_TRUE(error.detail().contains("disk full")) << error.detail().toStdString();
    }
}

TEST(Schedule, AnotherInstanceHoldingTheLock)
{
    SchedulerFixture f;
    // A short wait keeps the test quick while a lock file held elsewhere stays taken, so the
    // change gives up with 9164 and writes nothing.
    f.places.lockWaitMs = 300;
    QLockFile held(f.places.lockFile);
    ASSERT_TRUE(held.tryLock());
    Schedule schedule(f.places);
    EXPECT_EQ(errorOf([&] { schedule.CreateTask(job("New", JobTrigger::Kind::Daily)); }), 9164);
    EXPECT_TRUE(f.crontab().isEmpty());
}

// Two program instances adding jobs at once: every job of both lands, no foreign line is lost.
TEST(Schedule, TwoInstancesAddingAtOnce)
{
    SchedulerFixture f;
    f.setCrontab(ForeignCrontab());
    QProcess first, second;
    // Runs the helper program with the places to use, a name prefix and a count of 12 jobs to add,
    // so both instances contend for the lock.
    const auto start = [&](QProcess &p, const QString &prefix) {
        p.start(QStringLiteral(CALIDORA_ADD_JOBS),
            { f.places.crontabCommand, f.places.autostartFolder, f.places.lockFile, prefix, "12" });
    };
    start(first, "first ");
    start(second, "second ");
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    Schedule schedule(f.places);
    schedule.Refresh();
    // 3 foreign jobs and 12 from each instance; none lost to the other's write.
    EXPECT_EQ(schedule.Count(), 3 + 24);
    EXPECT_TRUE(f.crontab().startsWith(ForeignCrontab()));
}

// The cron service among the running processes.
TEST(CronService, States)
{
    SchedulerFixture f;
    const QString root = f.dir.path() + QStringLiteral("/proc");
    // Writes a fake process entry: comm holds the short name and cmdline the NUL-separated
    // arguments, built with an explicit length so the NULs survive.
    const auto process = [&](const char *pid, const QByteArray &comm, const QByteArray &cmdline) {
        QDir().mkpath(root + "/" + pid);
        QFile c(root + "/" + pid + "/comm");
        EXPECT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(comm + "\n");
        QFile l(root + "/" + pid + "/cmdline");
        EXPECT_TRUE(l.open(QIODevice::WriteOnly));
        l.write(cmdline);
    };
    // No root at all is CannotOpen; a root with no process entries is Unknown; processes with no
    // daemon among them are NotRunning. Busybox counts by its crond argument and cron by its name.
    EXPECT_EQ(CronService(root).state(), CronService::State::CannotOpen);
    QDir().mkpath(root + "/sys");
    EXPECT_EQ(CronService(root).state(), CronService::State::Unknown);
    process("1", "bash", QByteArray("/bin/bash\0-l\0", 12));
    process("2", "busybox", QByteArray("busybox\0sh\0", 11));
    EXPECT_EQ(CronService(root).state(), CronService::State::NotRunning);
    process("40", "busybox", QByteArray("busybox\0crond\0-f\0", 17));
    EXPECT_EQ(CronService(root).state(), CronService::State::Running);
    QDir(root + "/40").removeRecursively();
    process("41", "cron", QByteArray("/usr/sbin/cron\0-f\0", 18));
    EXPECT_EQ(CronService(root).state(), CronService::State::Running);
}

TEST(CronService, StartOutcomes)
{
    SchedulerFixture f;
    const QString root = f.dir.path() + QStringLiteral("/proc");
    QDir().mkpath(root + "/1");
    using O = CronService::Outcome;
    // start runs the command and waits 500 ms for a daemon to appear. A missing or empty command
    // is CannotReach; a plain failure is Failed with its exit code; "masked" output means
    // Disabled, and "Access denied" means NeedsRights. Success with no daemon to be seen is
    // Unknown; a command that makes a crond entry is Started.
    const struct {
        QString command;
        O outcome;
        int exitCode;
    } cases[] = {
        { "/nonexistent/systemctl start cron", O::CannotReach, 0 },
        { "", O::CannotReach, 0 },
        { "sh -c 'exit 4'", O::Failed, 4 },
        { "sh -c 'echo Failed to start cron.service: Unit cron.service is masked.; exit 1'",
            O::Disabled, 1 },
        { "sh -c 'echo Access denied; exit 1'", O::NeedsRights, 1 },
        { "true", O::Unknown, 0 },
        { QStringLiteral("sh -c 'mkdir %1/9 && echo crond > %1/9/comm'").arg(root), O::Started, 0 },
    };
    for (const auto &c : cases) {
        const auto result = CronService(root).start(c.command, 500);
        EXPECT_EQ(result.outcome, c.outcome) << c.command.toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.command.toStdString();
    }
}

// A real daemon is seen in the real process list.
TEST(CronService, ARealDaemon)
{
    SchedulerFixture f;
    QProcess daemon;
    // The default CronService reads the real process list; the daemon runs in the foreground on
    // the fixture's spool, and is killed at the end.
    daemon.start(QStringLiteral("busybox"), { "crond", "-f", "-c", f.spool() });
    ASSERT_TRUE(daemon.waitForStarted());
    EXPECT_EQ(CronService().state(), CronService::State::Running);
    daemon.kill();
    daemon.waitForFinished();
}
