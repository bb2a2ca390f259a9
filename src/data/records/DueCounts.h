#pragma once

#include <QDate>
#include <memory>

class Database;
class DbConnection;
class Workspace;

// Counts of active items by their open due date, the same items as the stored query
// qryPastDue (an active item whose latest open due date is the one counted), read through the
// index of open due rows instead of grouping the whole history.
class DueCounts
{
public:
    // Items whose open due date is on or before the day.
    static long dueOnOrBefore(Database &db, const QDate &day);
    // Items whose open due date is before the day: past due when the day is today.
    static long dueBefore(Database &db, const QDate &day);
};

// The status-report start: opens the data file of the settings (DataPathAndFileName with
// dbPassWord) in the workspace, where it stays as the run's database, and answers whether
// an item is due on or before today plus AdvanceWarning days. An error (missing file, wrong
// password, a file without the queries) throws (DbError) with nothing left open.
bool CheckForItemsDue(Workspace &workspace);

// The number of past-due items (open due date before today) of the window that shows it. It is
// asked on every move between items, so it is kept while no row of the file has changed and the
// day is the same, and counted again otherwise.
class PastDueCount
{
public:
    // Stores the number in PastDueCount; on any error the count is left as it was and nothing
    // is reported.
    void update(Database &db);

private:
    long count(Database &db, const QDate &today);

    std::weak_ptr<DbConnection> m_connection;
    qint64 m_changes = -1;
    qint64 m_dataVersion = -1;
    QDate m_day;
    long m_count = 0;
};
