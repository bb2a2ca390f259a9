#pragma once

#include <QDate>
#include <QStringList>

// The report periods of the report window and the From and To dates each one stands for.
// Weeks run from Sunday to Saturday.
class ReportPeriods
{
public:
    static QString custom() { return QStringLiteral("Custom"); }
    // The entries in list order, "All" first and "Custom" last.
    static QStringList names();

    // Sets from and to for a period on the given day; false (dates untouched) for "Custom"
    // or a name that is not a period.
    static bool dates(const QString &period, const QDate &today, QDate *from, QDate *to);

private:
    static QDate weekStart(const QDate &day);
    static QDate quarterStart(const QDate &day);
};
