#pragma once

#include <QDate>

class Database;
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

// Stores the number of past-due items (open due date before today) in PastDueCount; on any
// error the count is left as it was and nothing is reported. Called on every move between
// items: the count is kept while no row of the file has changed and the day is the same,
// and counted again otherwise.
void UpdatePastDueCount(Database &db);
