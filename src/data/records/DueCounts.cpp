#include "DueCounts.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Messages.h"
#include "Workspace.h"
#include "cApp.h"

namespace
{

// An item counts when one of its open due rows falls before the limit and none lies beyond
// it, i.e. when its latest open due date falls before the limit.
QString countStatement(const char *comparison, const char *beyond)
{
    return QStringLiteral(
        "SELECT Count(DISTINCT h.[Item No]) FROM History AS h "
        "WHERE h.[Date Done] Is Null AND h.[Date Due] Is Not Null AND h.[Date Due] %1 ? "
        "AND EXISTS (SELECT 1 FROM ItemMaster AS i WHERE i.Status = 'Active' "
        "AND i.[Item No] = h.[Item No]) "
        "AND NOT EXISTS (SELECT 1 FROM History AS l WHERE l.[Item No] = h.[Item No] "
        "AND l.[Date Done] Is Null AND l.[Date Due] %2 ?)")
        .arg(QLatin1String(comparison), QLatin1String(beyond));
}

long count(Database &db, const char *comparison, const char *beyond, const QDate &day)
{
    const QString iso = day.toString(Qt::ISODate);
    return long(db.scalar(countStatement(comparison, beyond), { iso, iso }).toLongLong());
}

} // namespace

long DueCounts::dueOnOrBefore(Database &db, const QDate &day)
{
    return count(db, "<=", ">", day);
}

long DueCounts::dueBefore(Database &db, const QDate &day)
{
    return count(db, "<", ">=", day);
}

bool CheckForItemsDue(Workspace &workspace)
{
    Database *db = nullptr;
    try {
        const cApp &app = App();
        db = &workspace.openDatabase(app.DataPathAndFileName(), false, false, app.dbPassWord());
        const QDate limit = Clock::today().addDays(app.AdvanceWarning());
        return DueCounts::dueOnOrBefore(*db, limit) > 0;
    } catch (const DbError &error) {
        if (db)
            workspace.closeDatabase(*db);
        ReportError(QStringLiteral("CheckForItemsDue"), error.number(), error.description());
    } catch (const std::exception &error) {
        if (db)
            workspace.closeDatabase(*db);
        ReportError(QStringLiteral("CheckForItemsDue"), error);
    }
    return false;
}

void UpdatePastDueCount(Database &db)
{
    try {
        App().setPastDueCount(DueCounts::dueBefore(db, Clock::today()));
    } catch (const std::exception &) {
        // The status bar keeps the last count.
    }
}
