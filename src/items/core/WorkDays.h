#pragma once

#include <QDate>
#include <array>
#include <functional>

class Database;

// The options that move a computed due date off non-work days and holidays.
struct WorkDaySettings {
    bool adjustWorkdays = false;
    bool adjustHolidays = false;
    bool later = true; // move later; false = move sooner
    std::array<bool, 7> workDay { true, true, true, true, true, true, true }; // [0] = Sunday

    // The options of the run (AdjustWorkdays, AdjustHolidays, AdjustLater, DayofWeek(1..7)).
    static WorkDaySettings fromApp();
    bool isWorkDay(const QDate &date) const;
};

using HolidayTest = std::function<bool(const QDate &)>;

// Moves a date off non-work days and holidays, one day at a time in the chosen direction.
// When no date within a year qualifies (no weekday is a work day) the date is kept unchanged.
QDate ShiftToWorkDay(
    const QDate &date, const WorkDaySettings &settings, const HolidayTest &isHoliday);
// The same with the options of the run and the dates of the Holiday table. A Holiday table that
// cannot be read counts as holding no holidays.
QDate ShiftToWorkDay(const QDate &date, Database &db);
