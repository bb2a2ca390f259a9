/*
 * Tests the text side of scheduling: how a job becomes a cron command line, and how crontab text
 * is read into jobs, appended to and cut back. Each job of ours is written as a tag line holding
 * the trigger record, followed by the cron entry. Lines written by other programs must come
 * through every change unchanged. Removal returns an optional that is empty when the job's lines
 * are not found.
 */
#include "CrontabText.h"
#include "JobCommand.h"
#include "SchedulerFixture.h"

#include <gtest/gtest.h>

namespace
{
// Builds a job with one trigger of the given kind, starting 13 Dec 2026 at 08:00, with a
// two-variable environment; bits 1 and 5 of DaysOfTheWeek come out as "mon,fri" in the expected
// records below.
ScheduledJob ourJob(const QString &name, JobTrigger::Kind kind, int interval = 1)
{
    ScheduledJob job;
    job.Name = name;
    job.ApplicationName = QStringLiteral("/opt/calidora/calidora");
    job.Parameters = { QStringLiteral("-StatusReport") };
    job.environment = { { "DISPLAY", ":0" }, { "XAUTHORITY", "/home/me/.Xauthority" } };
    // Add() returns the new trigger for filling in; triggers are counted from 1, as the Item(1)
    // calls show.
    JobTrigger &t = job.Triggers.Add();
    t.TriggerType = kind;
    t.BeginDay = QDate(2026, 12, 13);
    t.StartHour = 8;
    t.Interval = interval;
    t.DaysOfTheWeek = 0b0100010;
    return job;
}
} // namespace

// The entry written for a job: the session, then the program; a day check first where cron's
// fields select too many days.
TEST(JobCommand, CommandOfAnEntry)
{
    const QString self = QStringLiteral("/opt/calidora/calidora");
    ScheduledJob job = ourJob("Report", JobTrigger::Kind::Daily);
    ScheduledJob other = job;
    other.ApplicationName = QStringLiteral("/opt/my tools/it's.sh");
    other.Parameters = { "--to", "a b" };
    // A weekly trigger every 2 weeks cannot be expressed in cron's fields alone, so its entry
    // needs a run-day check.
    const JobTrigger fortnight = ourJob("x", JobTrigger::Kind::Weekly, 2).Triggers.Item(1);
    const struct {
        const ScheduledJob &job;
        JobTrigger trigger;
        const char *command;
    } cases[] = {
        { job, job.Triggers.Item(1),
            "DISPLAY=:0 XAUTHORITY=/home/me/.Xauthority /opt/calidora/calidora -StatusReport" },
        { job, fortnight,
            "DISPLAY=:0 XAUTHORITY=/home/me/.Xauthority /opt/calidora/calidora "
            "'--run-day=kind=weekly;begin=2026-12-13;at=08:00;every=2;days=mon,fri' "
            "-StatusReport" },
        { other, other.Triggers.Item(1),
            "DISPLAY=:0 XAUTHORITY=/home/me/.Xauthority '/opt/my tools/it'\\''s.sh' --to 'a b'" },
        { other, fortnight,
            "/opt/calidora/calidora "
            "'--run-day=kind=weekly;begin=2026-12-13;at=08:00;every=2;days=mon,fri' && "
            "DISPLAY=:0 XAUTHORITY=/home/me/.Xauthority '/opt/my tools/it'\\''s.sh' --to 'a b'" },
    };
    // Each command must also parse back into the same program, parameters and environment; the
    // fourth case shows the check running the program itself without the environment, and only
    // then, after &&, the job's program with it.
    for (const auto &c : cases) {
        const QString command = JobCommand::cronCommand(c.job, c.trigger, self);
        EXPECT_EQ(command, QString::fromLatin1(c.command));
        // sh reads it back as it was meant.
        ScheduledJob back;
        ASSERT_TRUE(JobCommand::readCronCommand(command, back));
        EXPECT_EQ(back.ApplicationName, c.job.ApplicationName);
        EXPECT_EQ(back.Parameters, c.job.Parameters);
        EXPECT_EQ(back.environment, c.job.environment);
    }
}

TEST(CrontabText, ForeignLinesAreKeptByteForByte)
{
    // The foreign crontab has three jobs: backup on weekdays, fetchmail every 5 minutes and an
    // @reboot line; each trigger's text in ScheduleText is followed by two spaces.
    const QByteArray foreign = ForeignCrontab();
    const QList<ScheduledJob> before = CrontabText::jobs(foreign);
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[0].Name, QStringLiteral("backup"));
    EXPECT_EQ(before[0].ScheduleText(), QStringLiteral("At 05:30 on Mon, Tue, Wed, Thu, Fri  "));
    EXPECT_EQ(before[1].Name, QStringLiteral("fetchmail"));
    EXPECT_EQ(before[1].Triggers.Item(1).MinutesInterval, 5);
    EXPECT_EQ(before[2].ScheduleText(), QStringLiteral("At system start  "));

    const ScheduledJob job = ourJob("Past Due", JobTrigger::Kind::Weekly, 2);
    // The new job is appended, so the foreign text must stay as a prefix, untouched.
    const QByteArray added = CrontabText::added(foreign, job, "/opt/calidora/calidora");
    EXPECT_TRUE(added.startsWith(foreign));
    const QList<ScheduledJob> after = CrontabText::jobs(added);
    ASSERT_EQ(after.size(), 4);
    EXPECT_TRUE(after[3].ours);
    EXPECT_EQ(after[3].Name, job.Name);
    EXPECT_EQ(after[3].Triggers.Item(1), job.Triggers.Item(1));
    EXPECT_EQ(after[3].ApplicationName, job.ApplicationName);

    // Removing the added job gives back exactly the text it was added to.
    EXPECT_EQ(CrontabText::removed(added, after[3]), foreign);
    // A foreign entry goes alone; every other line stays.
    QByteArray withoutFetch = foreign;
    // The fetchmail line ends in CRLF in the foreign text, and removal drops that line with its
    // own line break and nothing else.
    withoutFetch.replace("*/5 * * * * /usr/bin/fetchmail -s\r\n", "");
    EXPECT_EQ(CrontabText::removed(foreign, before[1]), withoutFetch);
    // Lines that are gone cannot be removed again.
    EXPECT_FALSE(CrontabText::removed(foreign, after[3]).has_value());
}

// When the text does not end in a line break, added puts one in before its own lines so the last
// foreign entry stays whole.
TEST(CrontabText, ATextWithoutAFinalLineBreak)
{
    const QByteArray text = "0 1 * * * /bin/true";
    const ScheduledJob job = ourJob("Daily", JobTrigger::Kind::Daily);
    const QByteArray added = CrontabText::added(text, job, "/c");
    EXPECT_TRUE(added.startsWith(text + '\n'));
    EXPECT_EQ(CrontabText::jobs(added).size(), 2);
}

TEST(CrontabText, JobsOfSeveralTriggersAndBrokenTags)
{
    ScheduledJob job = ourJob("Twice", JobTrigger::Kind::Daily);
    JobTrigger evening = job.Triggers.Item(1);
    evening.StartHour = 18;
    job.Triggers.Add(evening);
    const QByteArray text = CrontabText::added({}, job, "/c");
    // Each trigger takes a tag line and an entry line: 2 triggers × 2 lines = 4 line breaks.
    EXPECT_EQ(text.count('\n'), 4);
    const QList<ScheduledJob> jobs = CrontabText::jobs(text);
    // Pairs sharing one name are read back as a single job with two triggers, and removing that
    // job removes all four lines.
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].Triggers.Count(), 2);
    EXPECT_EQ(CrontabText::removed(text, jobs[0]), QByteArray());

    // A tag whose entry was edited away is a comment; the entry that follows is foreign.
    const QByteArray broken = CrontabText::tagPrefix() + "kind=daily;at=08:00;every=1;name=Gone\n"
        + "# the entry was here\n" + "0 9 * * * /usr/bin/env\n";
    // The tag has no entry directly below it, so it yields no job; only the "0 9" line is read, as
    // a foreign job.
    const QList<ScheduledJob> read = CrontabText::jobs(broken);
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(read[0].ours);
}
