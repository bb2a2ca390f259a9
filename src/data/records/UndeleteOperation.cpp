/*
 * Restores deleted rows from the Old Value image of a Delete audit row. run() finds that row and
 * opens an AuditedChange keyed by the image's first value. It inserts the image with restore() and
 * adds the Undele row. For an item, when asked, it then replays the item's deleted History rows,
 * and all of it goes out in one commit. refusal() is the check made on a selected audit row before
 * run().
 */
#include "UndeleteOperation.h"

#include "AuditError.h"
#include "AuditTrail.h"
#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "Recordset.h"
#include "TableDef.h"
#include "Transaction.h"
#include "UnsetPassword.h"
#include "ValueCodec.h"

namespace
{

QString quotedName(const QString &name)
{
    QString n = name;
    // Double quotes inside a name are doubled, so my"tab becomes "my""tab".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

UndeleteOperation::UndeleteOperation(Database &db)
    : m_db(db)
{
}

long UndeleteOperation::refusal(
    const QString &action, const QString &tableName, const QString &recordId)
{
    if (action != QLatin1String("Delete"))
        return 9012;
    if (tableName == QLatin1String("History")) {
        bool ok = false;
        // A History row's Record ID is its item number; text that is not a number is refused like
        // a missing item.
        const qint64 itemNo = recordId.toLongLong(&ok);
        if (!ok
            || m_db.scalar(
                       QStringLiteral("SELECT [Item No] FROM qryItemNumbers WHERE [Item No] = ?"),
                       { itemNo })
                   .isNull())
            return 9013;
    }
    return 0;
}

bool UndeleteOperation::findAuditRow(qint64 auditId, AuditRow &row)
{
    // Only Delete rows match, so the ID of an Add or Edit row reads as no audit row.
    auto rs = m_db.openRecordset(
        QStringLiteral("SELECT [Table Name], [Record ID], [Old Value], [History ID] "
                       "FROM [Audit Trail] WHERE [Audit ID] = %1 AND [Action] = 'Delete'")
            .arg(auditId),
        RecordsetType::Snapshot);
    if (rs->eof())
        return false;
    row.tableName = rs->value(0).toString();
    row.recordId = rs->value(1).toString();
    row.image = rs->value(2).toString();
    row.historyId = rs->value(3).toLongLong();
    return true;
}

void UndeleteOperation::restore(const QString &tableName, const QString &image)
{
    if (!m_db.hasTable(tableName))
        throw DbError::of(DbError::NoSuchObject, tableName);
    const QList<FieldDef> fields = m_db.tableDef(tableName).fields();
    const QVariantList values = AuditTrail::splitRowImage(image);
    QStringList names;
    QStringList marks;
    QVariantList params;
    // Values pair with fields by position, up to the shorter list: an image of five values into a
    // four-field table fills four columns.
    for (int k = 0; k < values.size() && k < fields.size(); ++k) {
        names.append(quotedName(fields.at(k).name));
        marks.append(QStringLiteral("?"));
        params.append(ValueCodec::toStored(values.at(k), fields.at(k)));
    }
    // A user comes back without a usable password: the image holds only "Secret".
    if (tableName == QLatin1String("UserList") && params.size() > 1)
        params[1] = UnsetPassword::marker();
    // An empty image, or a table without fields, gives no columns, and nothing is inserted.
    if (names.isEmpty())
        throw DbError::of(DbError::NoCurrentRecord);
    m_db.executeNative(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quotedName(tableName), names.join(", "), marks.join(", ")),
        params);
}

// A row may have been deleted more than once (the item deleted, undeleted, worked on and deleted
// again): the newest image of each row is restored, and an older image of the same row then
// meets its key and is skipped, so an action recorded in between stays recorded.
int UndeleteOperation::restoreHistory(const QString &itemNo, bool &missing)
{
    // The item number passes through toLongLong, so "0042" is looked up as Record ID "42"; newest
    // deletions come first.
    auto rs
        = m_db.openRecordset(QStringLiteral("SELECT [Old Value], [History ID] FROM [Audit Trail] "
                                            "WHERE [Table Name] = 'History' AND [Record ID] = '%1' "
                                            "AND [Action] = 'Delete' ORDER BY [Audit ID] DESC")
                                 .arg(QString::number(itemNo.toLongLong())),
            RecordsetType::Snapshot);
    // missing is true only when the trail holds no deleted History row of the item.
    missing = rs->eof();
    int restored = 0;
    for (; !rs->eof(); rs->moveNext()) {
        try {
            // Each History row gets its own AuditedChange carrying that row's History ID, opened
            // while run()'s change is still open.
            AuditedChange row(m_db, QStringLiteral("History"), itemNo, rs->value(1).toLongLong());
            restore(QStringLiteral("History"), rs->value(0).toString());
            row.undeleted();
            row.commit();
            ++restored;
        } catch (const AuditError &) {
            throw;
        } catch (const DbError &e) {
            if (e.number() != DbError::DuplicateKey)
                throw;
        }
    }
    return restored;
}

UndeleteOperation::Result UndeleteOperation::run(qint64 auditId, bool withHistory)
{
    Result result;
    AuditRow row;
    // With no matching Delete row, the default result stands: NoAuditRow, with done false.
    if (!findAuditRow(auditId, row))
        return result;
    const QVariantList values = AuditTrail::splitRowImage(row.image);
    const QString key = AuditTrail::valueText(values.value(0));
    const bool history = row.tableName == QLatin1String("History");
    // Only a History row keeps its History ID; rows of other tables record 0.
    AuditedChange change(m_db, row.tableName, key, history ? row.historyId : 0);
    try {
        restore(row.tableName, row.image);
    } catch (const DbError &e) {
        if (e.number() != DbError::DuplicateKey)
            throw;
        // Returning here destroys the AuditedChange without a commit, so nothing of this undelete
        // stays.
        result.outcome = Outcome::AlreadyThere;
        return result;
    }
    change.undeleted();
    if (withHistory && row.tableName == QLatin1String("ItemMaster"))
        result.historyRestored = restoreHistory(key, result.historyMissing);
    // The commit comes after the history, so the item and its History rows land together.
    change.commit();
    result.outcome = Outcome::Restored;
    result.done = true;
    result.tableName = row.tableName;
    result.recordId = key;
    return result;
}
