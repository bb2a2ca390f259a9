#pragma once

#include "AuditTrail.h"
#include "ErrorMessage.h"
#include "Transaction.h"

#include <exception>

// One change to the data with its audit rows, landing whole or not at all.
//
// Made before the write, it begins the transaction; the caller writes through its database,
// names what it did (the fields edited with their old and new values, a row added, a row
// about to be deleted, a row put back) and commits. Every failure, of the write or of an audit
// row, throws (DbError, AuditError); the object then rolls everything back when it goes, so a
// failing audit row leaves nothing of the change. Nothing is asked or shown here: the window
// asks its questions before it makes the change and presents the error with describe().
class AuditedChange
{
public:
    // The record the change is about: its table, its key as the audit trail records it, and
    // for a History row its ID.
    AuditedChange(Database &db, QString tableName, QString recordId = {}, qint64 historyId = 0);
    AuditedChange(const AuditedChange &) = delete;
    AuditedChange &operator=(const AuditedChange &) = delete;

    Database &db() { return m_db; }
    // The key once it is known (a row added by the write).
    void setRecord(const QString &recordId, qint64 historyId = 0);

    // A field of the record, as shown and as stored now: an "Edit" row at commit when the two
    // differ as audit texts.
    void setField(const QString &fieldName, const QVariant &oldValue, const QVariant &newValue);
    // A field known to have changed whatever its texts say (a secret written as a placeholder).
    void setFieldChanged(
        const QString &fieldName, const QVariant &oldValue, const QVariant &newValue);
    // Whether any field set so far differs.
    bool hasFieldChanges() const { return !m_fields.isEmpty(); }
    // Edits of another record that belong to the same change (e.g. the due date an item's
    // interval implies), written now.
    void edited(const QString &tableName, const QString &recordId,
        const QList<AuditFieldChange> &changes, qint64 historyId = 0);

    // The record was added ("Add" row), put back ("Undele" row), or is about to be deleted
    // ("Delete" row with the image of its values in table field order).
    void added();
    void undeleted();
    void deleting(const QVariantList &row);
    void deleting(Recordset &current);
    // An item is about to be deleted with its history.
    void deletingItem(qint64 itemNo);

    // Writes the "Edit" rows of the fields and commits.
    void commit();

    // How the window tells a failure of a change it started under its procedure: an audit
    // row that could not be written as the audit trail words it, an engine error with its
    // number and description, anything else with its text.
    static ErrorMessage describe(const QString &procedure, const std::exception &error);

private:
    Database &m_db;
    Transaction m_transaction;
    AuditTrail m_audit;
    QString m_table;
    QString m_recordId;
    qint64 m_historyId;
    QList<AuditFieldChange> m_fields;
};
