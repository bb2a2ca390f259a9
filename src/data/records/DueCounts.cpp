#include "DueCounts.h"

#include "Clock.h"
#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"
#include "SqlStatement.h"
#include "Workspace.h"
#include "cApp.h"

#include <memory>

namespace
{

// An item counts when one of its open due rows falls before the limit and none lies beyond
// it, i.e. when its latest open due date falls before the limit; of an item with several such
// rows only the last added counts. Every test is answered by an index alone: the open due rows
// by date, the item's status with its number, the item's other open due rows.
QString countStatement(const char *comparison, const char *beyond, bool statusIndex)
{
    return QStringLiteral(
        "SELECT count(*) FROM History h "
        "WHERE h.\"Date Done\" IS NULL AND h.\"Date Due\" IS NOT NULL AND h.\"Date Due\" %1 ?1 "
        "AND EXISTS (SELECT 1 FROM ItemMaster i %3 WHERE i.Status = 'Active' "
        "AND i.\"Item No\" = h.\"Item No\") "
        "AND NOT EXISTS (SELECT 1 FROM History l WHERE l.\"Item No\" = h.\"Item No\" "
        "AND l.\"Date Done\" IS NULL AND l.\"Date Due\" IS NOT NULL "
        "AND (l.\"Date Due\" %2 ?1 OR l.rowid > h.rowid))")
        .arg(QLatin1String(comparison), QLatin1String(beyond),
            statusIndex ? QStringLiteral("INDEXED BY idxItemStatus") : QString());
}

QVariant firstValue(DbConnection &connection, const QString &sql, const QVariantList &params = {})
{
    SqlStatement &statement = connection.cached(sql);
    statement.bindAll(params);
    const QVariant value = statement.step() ? statement.value(0) : QVariant();
    statement.reset();
    return value;
}

bool hasStatusIndex(DbConnection &connection)
{
    return firstValue(connection,
               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name "
                              "= 'idxItemStatus'"))
               .toLongLong()
        > 0;
}

long count(Database &db, const char *comparison, const char *beyond, const QDate &day)
{
    const std::shared_ptr<DbConnection> connection = db.connection();
    if (!connection || !db.isOpen())
        throw DbError::of(DbError::ObjectClosed);
    const QString sql = countStatement(comparison, beyond, hasStatusIndex(*connection));
    return long(firstValue(*connection, sql, { day.toString(Qt::ISODate) }).toLongLong());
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
        if (!db->hasQuery(QStringLiteral("qryPastDue")))
            throw DbError::of(DbError::ItemNotFound, QStringLiteral("qryPastDue"));
        const QDate limit = Clock::today().addDays(app.AdvanceWarning());
        return DueCounts::dueOnOrBefore(*db, limit) > 0;
    } catch (...) {
        if (db)
            workspace.closeDatabase(*db);
        throw;
    }
}

void PastDueCount::update(Database &db)
{
    try {
        App().setPastDueCount(count(db, Clock::today()));
    } catch (const std::exception &) {
        // The status bar keeps the last count.
    }
}

// The count is valid while no row changed (through this connection or another:
// data_version) and the day is the same.
long PastDueCount::count(Database &db, const QDate &today)
{
    const std::shared_ptr<DbConnection> connection = db.connection();
    if (!connection || !db.isOpen())
        throw DbError::of(DbError::ObjectClosed);
    const qint64 changes = connection->changeCount();
    const qint64 dataVersion
        = firstValue(*connection, QStringLiteral("PRAGMA data_version")).toLongLong();
    if (m_connection.lock() == connection && m_changes == changes && m_dataVersion == dataVersion
        && m_day == today)
        return m_count;
    m_count = DueCounts::dueBefore(db, today);
    m_connection = connection;
    m_changes = changes;
    m_dataVersion = dataVersion;
    m_day = today;
    return m_count;
}
