/*
 * Tests JobTrigger, the schedule of a single job. The tests cover its cron fields, whether a day
 * check is needed, its text for people, and its record string and how that record is read back.
 * They also cover isRunDay for the days cron fires but the trigger does not mean, and reading
 * other programs' cron lines. The run-day check then travels as a "--run-day=<record>" argument.
 * TakeRunDayArgument decides from it whether the program ends or goes on, and the last test runs
 * the real program to show the check comes before any display is needed.
 */
#include "JobTrigger.h"
#include "RunDayArgument.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace
{
using Kind = JobTrigger::Kind;
const QDate kBegin(2026, 12, 13); // a Sunday

// Sets every field of a trigger; unset arguments mean every 1, no weekdays, no dates, no months,
// week 1, starting on kBegin.
JobTrigger make(Kind kind, int hour, int minute, int interval = 1, int days = 0, quint32 dates = 0,
    int months = 0, const QDate &begin = kBegin, int week = 1)
{
    JobTrigger t;
    t.TriggerType = kind;
    t.BeginDay = begin;
    t.StartHour = hour;
    t.StartMinute = minute;
    t.Interval = interval;
    t.DaysOfTheWeek = days;
    t.MonthDays = dates;
    t.Months = months;
    t.Week = week;
    return t;
}
} // namespace

// Every kind: the cron fields, whether the day must be checked, and the text a person reads.
TEST(JobTrigger, EveryKindInCronAndInWords)
{
    // Bit masks as the expected fields show: weekday bit 0 is Sun, so 0b0100010 gives 1,5 (Mon,
    // Fri); date bit n is day n+1, so bits 0 and 14 give 1,15; month bit n is month n+1, so bits 0
    // and 6 give 1,7, and 0xFFF gives "*". A once trigger needs a check because its fields recur
    // each year; the second-Monday trigger fires every Monday in cron and leaves the pick to the
    // check; log-on has no fields.
    const struct {
        JobTrigger trigger;
        const char *cron;
        bool check;
        const char *text;
    } cases[] = {
        { make(Kind::Daily, 8, 0), "0 8 * * *", false, "At 08:00 every day, starting 13 Dec 2026" },
        { make(Kind::Daily, 8, 0, 3), "0 8 * * *", true,
            "At 08:00 every 3 days, starting 13 Dec 2026" },
        { make(Kind::Weekly, 8, 0, 2, 0b0100010), "0 8 * * 1,5", true,
            "At 08:00 every 2 weeks on Mon, Fri, starting 13 Dec 2026" },
        { make(Kind::Weekly, 6, 30, 1, 0b1000001), "30 6 * * 0,6", false,
            "At 06:30 every week on Sat, Sun, starting 13 Dec 2026" },
        { make(Kind::MonthlyDate, 8, 0, 1, 0, (1u << 0) | (1u << 14), (1 << 0) | (1 << 6)),
            "0 8 1,15 1,7 *", false, "At 08:00 on day 1, 15 of Jan, Jul, starting 13 Dec 2026" },
        { make(Kind::MonthlyDate, 23, 5, 1, 0, 1u << 29, 0xFFF), "5 23 30 * *", false,
            "At 23:05 on day 30 of every month, starting 13 Dec 2026" },
        { make(Kind::Once, 9, 15, 1, 0, 0, 0, QDate(2026, 12, 24)), "15 9 24 12 *", true,
            "At 09:15 on 24 Dec 2026" },
        { make(Kind::MonthlyDow, 8, 0, 1, 0b10, 0, 0xFFF, kBegin, 2), "0 8 * * 1", true,
            "At 08:00 on the second Mon of every month, starting 13 Dec 2026" },
        { make(Kind::AtLogon, 0, 0), "", false, "At log-on" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.trigger.cronFields(), QString::fromLatin1(c.cron));
        EXPECT_EQ(c.trigger.needsRunDayCheck(), c.check);
        EXPECT_EQ(c.trigger.Text(), QString::fromLatin1(c.text));
        // The record keeps the whole trigger.
        const auto back = JobTrigger::fromRecord(c.trigger.record());
        ASSERT_TRUE(back.has_value()) << c.trigger.record().toStdString();
        EXPECT_EQ(back->Text(), c.trigger.Text());
        EXPECT_EQ(back->cronFields(), c.trigger.cronFields());
        EXPECT_EQ(back->record(), c.trigger.record());
    }
}

TEST(JobTrigger, RunDays)
{
    // The day checks of these triggers are what cron's fields cannot express.
    const JobTrigger every3 = make(Kind::Daily, 8, 0, 3);
    const JobTrigger fortnightly = make(Kind::Weekly, 8, 0, 2, 0b0100010);
    const JobTrigger once = make(Kind::Once, 8, 0, 1, 0, 0, 0, QDate(2026, 12, 24));
    const JobTrigger lastFriday = make(Kind::MonthlyDow, 8, 0, 1, 1 << 5, 0, 0xFFF, kBegin, 5);
    const JobTrigger monthly
        = make(Kind::MonthlyDate, 8, 0, 1, 0, (1u << 0) | (1u << 14), (1 << 0) | (1 << 6));
    const struct {
        const JobTrigger &trigger;
        QDate date;
        bool runs;
    } cases[] = {
        { every3, QDate(2026, 12, 12), false }, // before the first day
        { every3, QDate(2026, 12, 13), true },
        { every3, QDate(2026, 12, 14), false },
        { every3, QDate(2026, 12, 16), true },
        { every3, QDate(2027, 1, 1), false },
        { every3, QDate(2027, 1, 2), false },
        { every3, QDate(2027, 1, 3), true },
        { fortnightly, QDate(2026, 12, 14), true }, // Mon of the first week
        { fortnightly, QDate(2026, 12, 15), false }, // Tue
        { fortnightly, QDate(2026, 12, 18), true }, // Fri
        { fortnightly, QDate(2026, 12, 21), false }, // Mon of the week off
        { fortnightly, QDate(2026, 12, 25), false },
        { fortnightly, QDate(2026, 12, 28), true },
        { fortnightly, QDate(2027, 1, 1), true },
        { once, QDate(2026, 12, 24), true },
        { once, QDate(2027, 12, 24), false }, // cron would run it again a year later
        { lastFriday, QDate(2026, 12, 25), true },
        { lastFriday, QDate(2026, 12, 18), false },
        { lastFriday, QDate(2027, 1, 29), true },
        { monthly, QDate(2027, 7, 15), true },
        { monthly, QDate(2027, 8, 15), false },
        { monthly, QDate(2027, 7, 16), false },
    };
    // The message names the trigger and date of a failing case.
    for (const auto &c : cases)
        EXPECT_EQ(c.trigger.isRunDay(c.date), c.runs)
            << c.trigger.Text().toStdString() << " on " << c.date.toString().toStdString();
}

TEST(JobTrigger, RecordsOutOfRangeAreRefused)
{
    // Refused records: every must lie in 1..99, the hour in 0..23, the minute in 0..59; the kind
    // and day names must be known, dates start at 1, the date must exist, and text without
    // key=value pairs or empty text gives no trigger.
    const char *bad[] = {
        "kind=daily;begin=2026-12-13;at=08:00;every=0",
        "kind=daily;begin=2026-12-13;at=08:00;every=100",
        "kind=daily;begin=2026-12-13;at=24:00;every=1",
        "kind=daily;begin=2026-12-13;at=07:60;every=1",
        "kind=hourly;at=07:00",
        "kind=weekly;at=07:00;days=mon,xyz",
        "kind=monthly;at=07:00;dates=0,1;months=jan",
        "kind=once;begin=2026-13-40;at=07:00",
        "just text",
        "",
    };
    for (const char *record : bad)
        EXPECT_FALSE(JobTrigger::fromRecord(QString::fromLatin1(record)).has_value()) << record;
}

// Lines of other programs are described as far as their fields allow.
TEST(JobTrigger, ForeignCronLinesInWords)
{
    const struct {
        const char *fields;
        const char *text;
        int minutesInterval;
    } cases[] = {
        { "30 5 * * 1-5", "At 05:30 on Mon, Tue, Wed, Thu, Fri", 0 },
        { "0 4 1 * *", "At 04:00 on day 1", 0 },
        { "0 4 * * 7", "At 04:00 on Sun", 0 },
        { "*/5 * * * *", "Every 5 minutes every day", 5 },
        { "* * * * *", "Every minute every day", 1 },
        { "0 */2 * * *", "Every 2 hours at minute 0 every day", 120 },
        { "@daily", "At 00:00 every day", 0 },
        { "@reboot", "At system start", 0 },
        { "15 3 * JAN *", "Cron schedule 15 3 * JAN *", 0 },
    };
    for (const auto &c : cases) {
        const JobTrigger t = JobTrigger::fromCron(QString::fromLatin1(c.fields));
        EXPECT_EQ(t.Text(), QString::fromLatin1(c.text)) << c.fields;
        EXPECT_EQ(t.MinutesInterval, c.minutesInterval) << c.fields;
        EXPECT_EQ(t.cronFields(), QString::fromLatin1(c.fields));
    }
}

TEST(RunDayArgument, EndsOrGoesOn)
{
    const QString fortnight = QStringLiteral("--run-day=kind=weekly;begin=2026-12-13;at=08:00;"
                                             "every=2;days=mon,fri");
    // An empty exit means the program goes on; a number is the code it should end with. With no
    // --run-day there is nothing to decide; 14 Dec is a run day of the fortnight and 21 Dec is
    // not; a run day with no other argument ends with 0, as a check only; an unreadable record
    // ends with 1. In every case the --run-day argument is taken out of the list.
    const struct {
        QStringList arguments;
        QDate today;
        std::optional<int> exit;
        QStringList left;
    } cases[] = {
        { { "-StatusReport" }, QDate(2026, 12, 21), std::nullopt, { "-StatusReport" } },
        { { fortnight, "-StatusReport" }, QDate(2026, 12, 14), std::nullopt, { "-StatusReport" } },
        { { fortnight, "-StatusReport" }, QDate(2026, 12, 21), 1, { "-StatusReport" } },
        { { fortnight }, QDate(2026, 12, 14), 0, {} },
        { { fortnight }, QDate(2026, 12, 21), 1, {} },
        { { "--run-day=kind=nonsense", "-StatusReport" }, QDate(2026, 12, 14), 1,
            { "-StatusReport" } },
    };
    for (const auto &c : cases) {
        QStringList arguments = c.arguments;
        EXPECT_EQ(TakeRunDayArgument(arguments, c.today), c.exit)
            << c.arguments.join(' ').toStdString();
        EXPECT_EQ(arguments, c.left);
    }
}

// The program itself ends at once, with no display, on a day that is not a run day, and answers
// 0 for a run day when only asked to check.
TEST(RunDayArgument, TheProgramChecksBeforeItNeedsADisplay)
{
    const QDate today = QDate::currentDate();
    // Starts the built program with every display variable removed, so it can only pass if the
    // check ends it before a display is opened.
    const auto run = [](const QString &record, const QStringList &more) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(
            QStringLiteral(CALIDORA_PROGRAM), QStringList { "--run-day=" + record } + more);
        EXPECT_TRUE(program.waitForFinished(10000));
        return program.exitCode();
    };
    // A once trigger for yesterday is never a run day again, so it ends with 1 whether or not a
    // report was asked for.
    const QString yesterday = QStringLiteral("kind=once;begin=%1;at=08:00")
                                  .arg(today.addDays(-1).toString(Qt::ISODate));
    const QString daily
        = QStringLiteral("kind=daily;begin=%1;at=08:00;every=1").arg(today.toString(Qt::ISODate));
    EXPECT_EQ(run(yesterday, { "-StatusReport" }), 1);
    EXPECT_EQ(run(yesterday, {}), 1);
    EXPECT_EQ(run(daily, {}), 0);
}
