/*
 * Wraps one data change and its audit rows. The constructor opens the transaction, and the caller
 * writes through the same database and reports what it did. Add, Undele, Delete and other-record
 * edit rows go to the trail at once, inside the open transaction. Field edits wait in m_fields
 * until commit() writes them and commits.
 */
#include "AuditedChange.h"

#include "AuditError.h"
#include "DbError.h"
#include "Messages.h"

// Members start in declaration order, so the transaction is open before the AuditTrail exists and
// before any row is written.
AuditedChange::AuditedChange(Database &db, QString tableName, QString recordId, qint64 historyId)
    : m_db(db)
    , m_transaction(db)
    , m_audit(db)
    , m_table(std::move(tableName))
    , m_recordId(std::move(recordId))
    , m_historyId(historyId)
{
}

void AuditedChange::setRecord(const QString &recordId, qint64 historyId)
{
    m_recordId = recordId;
    m_historyId = historyId;
}

void AuditedChange::setField(
    const QString &fieldName, const QVariant &oldValue, const QVariant &newValue)
{
    // Values with equal audit texts add nothing, so a field shown and stored alike leaves no Edit
    // row.
    if (AuditTrail::valueText(oldValue) != AuditTrail::valueText(newValue))
        setFieldChanged(fieldName, oldValue, newValue);
}

void AuditedChange::setFieldChanged(
    const QString &fieldName, const QVariant &oldValue, const QVariant &newValue)
{
    m_fields.append({ fieldName, oldValue, newValue });
}

void AuditedChange::edited(const QString &tableName, const QString &recordId,
    const QList<AuditFieldChange> &changes, qint64 historyId)
{
    m_audit.RecordChange(tableName, recordId, changes, historyId);
}

void AuditedChange::added()
{
    m_audit.Add(m_table, m_recordId, m_historyId);
}

void AuditedChange::undeleted()
{
    m_audit.Undelete(m_table, m_recordId, m_historyId);
}

void AuditedChange::deleting(const QVariantList &row)
{
    m_audit.RecordDeletion(m_table, row, m_historyId);
}

void AuditedChange::deleting(Recordset &current)
{
    m_audit.RecordDeletion(m_table, current, m_historyId);
}

void AuditedChange::deletingItem(qint64 itemNo)
{
    m_audit.RecordItemDeletion(itemNo);
}

void AuditedChange::commit()
{
    // The Edit rows go first: if writing one throws, the commit is never reached.
    m_audit.RecordChange(m_table, m_recordId, m_fields, m_historyId);
    m_transaction.commit();
}

ErrorMessage AuditedChange::describe(const QString &procedure, const std::exception &error)
{
    // AuditError is tested before DbError; any other exception reports its what() text with number
    // 0.
    if (const auto *audit = dynamic_cast<const AuditError *>(&error))
        return { audit->operation(), QStringLiteral("modAuditTrail"), audit->style(), audit->text(),
            audit->number() };
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return { procedure, QStringLiteral("Empty"), MsgOk, db->description(), db->number() };
    return { procedure, QStringLiteral("Empty"), MsgOk, QString::fromLocal8Bit(error.what()), 0 };
}
