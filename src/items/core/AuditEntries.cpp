/*
 * Turns the false results of AuditTrail's Add, RecordChange and RecordDeletion into an AuditFailed
 * exception, so that a caller writing inside a transaction unwinds and loses the whole change.
 */
#include "AuditEntries.h"

#include "AuditTrail.h"

void AuditEntries::add(
    Database &db, const QString &table, const QString &recordKey, qint64 historyId)
{
    if (!AuditTrail(db).Add(table, recordKey, historyId))
        throw AuditFailed();
}

void AuditEntries::change(Database &db, const QString &table, const QString &recordKey,
    const QString &field, const QString &oldValue, const QString &newValue, qint64 historyId)
{
    if (!AuditTrail(db).RecordChange(table, recordKey, field, oldValue, newValue, historyId))
        throw AuditFailed();
}

void AuditEntries::deletion(
    Database &db, const QString &table, const QVariantList &row, qint64 historyId)
{
    if (!AuditTrail(db).RecordDeletion(table, row, historyId))
        throw AuditFailed();
}
