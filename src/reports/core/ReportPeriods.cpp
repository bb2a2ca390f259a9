/*
 * Maps each report period name to From and To dates counted from a given day. dates first derives
 * the starts of this month, last month, last quarter, this year and last week, then picks the
 * range by exact name. "To date" ranges and the current periods end on today, except "This week",
 * which runs to its Saturday. Whole past periods end on the day before the current one starts.
 */
#include "ReportPeriods.h"

#include <utility>

QStringList ReportPeriods::names()
{
    return { QStringLiteral("All"), QStringLiteral("This week"), QStringLiteral("This month"),
        QStringLiteral("This quarter"), QStringLiteral("This year"), QStringLiteral("Last week"),
        QStringLiteral("Last month"), QStringLiteral("Last quarter"), QStringLiteral("Last year"),
        QStringLiteral("Last week to date"), QStringLiteral("Last month to date"),
        QStringLiteral("Last quarter to date"), QStringLiteral("Last year to date"), custom() };
}

QDate ReportPeriods::weekStart(const QDate &day)
{
    // The % 7 turns Sunday into 0, so a Wednesday (3) steps back 3 days and a Sunday stays where
    // it is.
    return day.addDays(-(day.dayOfWeek() % 7)); // Qt: Monday 1 .. Sunday 7
}

QDate ReportPeriods::quarterStart(const QDate &day)
{
    // Months 1-3 map to 1, 4-6 to 4, and so on: month 8 gives (7 / 3) * 3 + 1 = 7.
    return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
}

bool ReportPeriods::dates(const QString &period, const QDate &today, QDate *from, QDate *to)
{
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    // Three months before this quarter's start: a quarter starting in month 1 gives month 10 of
    // the previous year.
    const QDate lastQuarter = quarterStart(today).addMonths(-3);
    const QDate thisYear(today.year(), 1, 1);
    const QDate lastWeek = weekStart(today).addDays(-7);
    std::pair<QDate, QDate> range;
    // "All" runs from a fixed early date to today. "Custom" and unknown names fall through to
    // false.
    if (period == QStringLiteral("All"))
        range = { QDate(1901, 1, 1), today };
    else if (period == QStringLiteral("This week"))
        range = { weekStart(today), weekStart(today).addDays(6) };
    else if (period == QStringLiteral("This month"))
        range = { thisMonth, today };
    else if (period == QStringLiteral("This quarter"))
        range = { quarterStart(today), today };
    else if (period == QStringLiteral("This year"))
        range = { thisYear, today };
    else if (period == QStringLiteral("Last week"))
        range = { lastWeek, lastWeek.addDays(6) };
    else if (period == QStringLiteral("Last month"))
        range = { lastMonth, thisMonth.addDays(-1) };
    else if (period == QStringLiteral("Last quarter"))
        range = { lastQuarter, quarterStart(today).addDays(-1) };
    else if (period == QStringLiteral("Last year"))
        range = { thisYear.addYears(-1), thisYear.addDays(-1) };
    else if (period == QStringLiteral("Last week to date"))
        range = { lastWeek, today };
    else if (period == QStringLiteral("Last month to date"))
        range = { lastMonth, today };
    else if (period == QStringLiteral("Last quarter to date"))
        range = { lastQuarter, today };
    else if (period == QStringLiteral("Last year to date"))
        range = { thisYear.addYears(-1), today };
    else
        return false;
    *from = range.first;
    *to = range.second;
    // From and to are written only on this path, so a false result leaves both untouched.
    return true;
}
