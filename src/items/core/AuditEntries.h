#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>

class Database;

// Thrown when an audit row could not be written; the audit trail has already told the user.
class AuditFailed : public std::runtime_error
{
public:
    AuditFailed()
        : std::runtime_error("audit trail not written")
    {
    }
};

// The audit-trail entries written by the item windows, inside the caller's transaction: a
// failure throws AuditFailed so that the whole change rolls back.
class AuditEntries
{
public:
    // An "Add" entry (written whatever UseAuditTrail says).
    static void add(Database &db, const QString &table, const QString &recordKey, qint64 historyId);
    // An "Edit" entry of one field (nothing when UseAuditTrail is off).
    static void change(Database &db, const QString &table, const QString &recordKey,
        const QString &field, const QString &oldValue, const QString &newValue, qint64 historyId);
    // "Delete" entries of a row given in table field order (nothing when UseAuditTrail is off).
    static void deletion(
        Database &db, const QString &table, const QVariantList &row, qint64 historyId);
};
