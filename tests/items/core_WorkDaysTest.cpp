/*
 * Tests the work-day shift and due-date rules. ShiftToWorkDay is driven two ways: with explicit
 * WorkDaySettings plus a holiday predicate, and with the database options and holiday table set
 * through the fixture. DueStateOf sorts a due date against today and a warning span. DuePicture,
 * DueColourValue, NextDueText, ShortDateText and ParseShortDate turn dates and states into display
 * text and back. The table-driven tests share the fixed dates below.
 */
#include "DueRule.h"
#include "ItemsFixture.h"
#include "WorkDays.h"

#include <gtest/gtest.h>

namespace
{
// 14 March 2026 is a Saturday.
const QDate kFri(2026, 3, 13), kSat(2026, 3, 14), kSun(2026, 3, 15), kMon(2026, 3, 16),
    kTue(2026, 3, 17), kThu(2026, 3, 12), kWed(2026, 3, 18);

// One row of the shift table: the three option flags, the dates the holiday predicate reports, the
// input date and the date expected back; name is streamed into the failure message to identify the
// row.
struct ShiftCase {
    const char *name;
    bool workdays;
    bool holidays;
    bool later;
    QList<QDate> holidayDates;
    QDate date;
    QDate expected;
};

// The first and last of the seven workDay entries are off; the cases below move Saturday and
// Sunday off, so those entries stand for Sunday and Saturday.
WorkDaySettings weekdaysOnly(bool workdays, bool holidays, bool later)
{
    WorkDaySettings s;
    s.adjustWorkdays = workdays;
    s.adjustHolidays = holidays;
    s.later = later;
    s.workDay = { false, true, true, true, true, true, false };
    return s;
}
} // namespace

TEST(ShiftToWorkDay, MovesOffWeekendsAndHolidays)
{
    // Examples: with later set, Saturday passes the weekend, finds Monday a holiday and lands on
    // Tuesday; sooner from Sunday skips a holiday Friday to Thursday. adjustHolidays alone leaves
    // a plain Saturday but moves a holiday Sunday; a holiday is ignored without adjustHolidays.
    const QList<ShiftCase> cases {
        { "Saturday later to Monday", true, false, true, {}, kSat, kMon },
        { "Saturday sooner to Friday", true, false, false, {}, kSat, kFri },
        { "Sunday later to Monday", true, false, true, {}, kSun, kMon },
        { "Sunday sooner to Friday", true, false, false, {}, kSun, kFri },
        { "holiday Monday after a weekend", true, true, true, { kMon }, kSat, kTue },
        { "holiday Friday before a weekend", true, true, false, { kFri }, kSun, kThu },
        { "no adjustment keeps a Sunday", false, false, true, { kSun }, kSun, kSun },
        { "holidays only keep a Saturday", false, true, true, {}, kSat, kSat },
        { "holidays only move a holiday Sunday", false, true, true, { kSun }, kSun, kMon },
        { "holiday ignored without the option", true, false, true, { kMon }, kSat, kMon },
        { "a work day stays", true, true, true, { kTue }, kWed, kWed },
    };
    for (const ShiftCase &c : cases) {
        // The predicate captures the current case, so each row sees only its own holiday list.
        const auto isHoliday = [&c](const QDate &d) { return c.holidayDates.contains(d); };
        EXPECT_EQ(ShiftToWorkDay(c.date, weekdaysOnly(c.workdays, c.holidays, c.later), isHoliday),
            c.expected)
            << c.name;
    }
}

// With every day marked off there is no work day to land on, and the date must come back
// unchanged; an empty predicate is passed.
TEST(ShiftToWorkDay, WithoutAnyWorkDayKeepsTheDate)
{
    WorkDaySettings s = weekdaysOnly(true, false, true);
    s.workDay.fill(false);
    EXPECT_EQ(ShiftToWorkDay(kSat, s, {}), kSat);
}

// The database overload takes its flags and work days from the app options and its holidays from
// the holiday table; switching days 1 and 7 off matches weekdaysOnly, so Saturday with a holiday
// Monday gives Tuesday later and Friday sooner.
TEST(ShiftToWorkDay, ReadsTheOptionsAndTheHolidayTable)
{
    ItemsFixture f;
    f.app->setAdjustWorkdays(1);
    f.app->setAdjustHolidays(1);
    f.app->setAdjustLater(1);
    f.app->setDayofWeek(1, 0);
    f.app->setDayofWeek(7, 0);
    f.holiday(QStringLiteral("Spring day"), kMon);
    EXPECT_EQ(ShiftToWorkDay(kSat, f.db), kTue);
    f.app->setAdjustLater(0);
    EXPECT_EQ(ShiftToWorkDay(kSat, f.db), kFri);
}

// Offsets are days from today: a date up to warning days ahead, today included even with warning
// 0, is NearDue (5 of 5), one day more is Normal (6 of 5), and any past date is PastDue.
TEST(NearDueRule, ClassifiesByWarningDays)
{
    const QDate today = kWed;
    struct Case {
        int offset;
        int warning;
        DueState expected;
    };
    const QList<Case> cases {
        { 5, 5, DueState::NearDue },
        { 6, 5, DueState::Normal },
        { -1, 5, DueState::PastDue },
        { 0, 5, DueState::NearDue },
        { 0, 0, DueState::NearDue },
        { 1, 0, DueState::Normal },
        { -30, 0, DueState::PastDue },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DueStateOf(today.addDays(c.offset), today, c.warning), c.expected)
            << "offset " << c.offset << " warning " << c.warning;
}

TEST(NearDueRule, PicturesAndColours)
{
    // Normal has no picture and the value -1, unlike the two other states.
    EXPECT_EQ(DuePicture(DueState::PastDue), QStringLiteral("PASTDUE"));
    EXPECT_EQ(DuePicture(DueState::NearDue), QStringLiteral("CAUTION"));
    EXPECT_TRUE(DuePicture(DueState::Normal).isEmpty());
    EXPECT_EQ(DueColourValue(DueState::PastDue), 255);
    EXPECT_EQ(DueColourValue(DueState::NearDue), 40400);
    EXPECT_EQ(DueColourValue(DueState::Normal), -1);
}

TEST(NearDueRule, MonthYearForm)
{
    // The true form is month/year only, as in "03/2009"; otherwise the short date, which
    // ParseShortDate reads back to the same day and which gives an invalid date for text that is
    // not a date.
    EXPECT_EQ(NextDueText(QDate(2009, 3, 7), true), QStringLiteral("03/2009"));
    EXPECT_EQ(NextDueText(QDate(2009, 3, 7), false), ShortDateText(QDate(2009, 3, 7)));
    EXPECT_TRUE(ShortDateText(QDate(2009, 3, 7)).contains(QStringLiteral("2009")));
    EXPECT_EQ(ParseShortDate(ShortDateText(QDate(2009, 3, 7))), QDate(2009, 3, 7));
    EXPECT_FALSE(ParseShortDate(QStringLiteral("soon")).isValid());
}
