/*
 * Moves a computed due date onto a day that is neither an off day of the week nor a listed
 * holiday. fromApp reads the options and holidayDates loads the Holiday table into a set. The
 * database overload of ShiftToWorkDay combines the two into a predicate for the general overload,
 * which steps one day at a time.
 */
#include "WorkDays.h"

#include "Database.h"
#include "DbError.h"
#include "cApp.h"

#include <QSet>

namespace
{
// Allows 367 tries (0 through 366), enough to cover a whole year in either direction.
constexpr int kSearchLimit = 366;

// Weekday number with Sunday as 1.
int sundayFirst(const QDate &date)
{
    // QDate numbers Monday 1 to Sunday 7. The modulo turns Sunday 7 into 1, Monday 1 into 2 and
    // Saturday 6 into 7.
    return date.dayOfWeek() % 7 + 1;
}

QSet<QDate> holidayDates(Database &db)
{
    QSet<QDate> dates;
    try {
        auto rs = db.openRecordset(
            QStringLiteral("SELECT [Date] FROM [Holiday]"), RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant value = rs->value(0);
            if (!value.isNull())
                dates.insert(value.toDate());
        }
    } catch (const DbError &) {
        // Any read error yields an empty set, so dates are then shifted only off non-work days.
        dates.clear();
    }
    return dates;
}
} // namespace

WorkDaySettings WorkDaySettings::fromApp()
{
    WorkDaySettings s;
    s.adjustWorkdays = App().AdjustWorkdays() != 0;
    s.adjustHolidays = App().AdjustHolidays() != 0;
    s.later = App().AdjustLater() != 0;
    // DayofWeek(1) fills workDay[0], matching the Sunday-first numbering that isWorkDay uses.
    for (int i = 1; i <= 7; ++i)
        s.workDay[i - 1] = App().DayofWeek(i) != 0;
    return s;
}

bool WorkDaySettings::isWorkDay(const QDate &date) const
{
    return workDay[sundayFirst(date) - 1];
}

QDate ShiftToWorkDay(
    const QDate &date, const WorkDaySettings &settings, const HolidayTest &isHoliday)
{
    if (!date.isValid() || (!settings.adjustWorkdays && !settings.adjustHolidays))
        return date;
    const int step = settings.later ? 1 : -1;
    QDate day = date;
    for (int tries = 0; tries <= kSearchLimit; ++tries) {
        const bool offDay = settings.adjustWorkdays && !settings.isWorkDay(day);
        // An empty HolidayTest counts as no holidays.
        const bool holiday = settings.adjustHolidays && isHoliday && isHoliday(day);
        if (!offDay && !holiday)
            return day;
        // Moving later with Saturday and Sunday off, a Saturday tries Sunday, then Monday, and
        // returns Monday.
        day = day.addDays(step);
    }
    return date;
}

QDate ShiftToWorkDay(const QDate &date, Database &db)
{
    const WorkDaySettings settings = WorkDaySettings::fromApp();
    if (!settings.adjustWorkdays && !settings.adjustHolidays)
        return date;
    QSet<QDate> holidays;
    // The table is read only when holidays are adjusted, and then on every call.
    if (settings.adjustHolidays)
        holidays = holidayDates(db);
    return ShiftToWorkDay(
        date, settings, [&holidays](const QDate &day) { return holidays.contains(day); });
}
