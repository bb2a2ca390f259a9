#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class Recordset;

// One changed field of an edit: the window passes what it displayed (old) and what the user
// left in the control (new). Empty texts and nulls are stored as null.
struct AuditFieldChange {
    QString fieldName;
    QVariant oldValue;
    QVariant newValue;
};

// The audit trail: rows of the table "Audit Trail" recording additions, edits, deletions and
// undeletes. Every operation throws AuditError when a row cannot be written and never shows
// anything: the change it belongs to must roll back whole (see AuditedChange), and the window
// that started it presents the error.
//
// Callers never hand over widgets: windows pass the changed fields with their old and new
// values, or the recordset whose current row is deleted.
class AuditTrail
{
public:
    explicit AuditTrail(Database &db);

    // Appends one row (Time Stamp = Clock::now(), Full Name = App().UserFullName()) whatever
    // UseAuditTrail says. A failure is told as the engine's description (exclamation) under
    // "AddRecord in Audit Trail".
    void AddRecord(const QString &action, const QString &tableName, const QString &recordId,
        const QString &fieldName, const QVariant &oldValue, const QVariant &newValue,
        qint64 historyId = 0);

    // "Add" / "Undele" rows with "N/A" as field, old and new value; always written.
    void Add(const QString &tableName, const QString &recordId, qint64 historyId = 0);
    void Undelete(const QString &tableName, const QString &recordId, qint64 historyId = 0);

    // "Edit" rows, one per changed field, in the given order; nothing when UseAuditTrail is
    // off. The whole list lands in one transaction. A failure is told as message 9056 with
    // the engine's description, under "RecordChange".
    //   main window / ItemMaster: recordId = Item No, one change per changed control;
    //   address window: recordId = field 0's value, one change per changed box;
    //   holiday list: recordId = the holiday name, one change of field 0;
    //   any other window: its one change.
    void RecordChange(const QString &tableName, const QString &recordId,
        const QList<AuditFieldChange> &changes, qint64 historyId = 0);
    void RecordChange(const QString &tableName, const QString &recordId, const QString &fieldName,
        const QVariant &oldValue, const QVariant &newValue, qint64 historyId = 0);

    // "Delete" rows, written before the caller deletes; nothing when UseAuditTrail is off. A
    // failure is told under "RecordDeletion". Run them in the caller's transaction together
    // with the delete.
    //
    // An item: one row for the ItemMaster row, then one per History row of the item (in ID
    // order) with table "History", the item number as record id and the row's ID as history id.
    void RecordItemDeletion(qint64 itemNo);
    // The current row of a recordset over a table:
    //   "History": record id = its Item No, history id = its ID;
    //   "UserList": record id = field 0, the password (field 1) written as "Secret";
    //   any other table ("Item Links", lookups, "Holiday", ...): record id = field 0,
    //   history id as given.
    void RecordDeletion(const QString &tableName, Recordset &current, qint64 historyId = 0);
    // The same for a row given as its values in field order.
    void RecordDeletion(const QString &tableName, const QVariantList &row, qint64 historyId = 0);

    // Row image of a deleted row: "~" before each value as text (null as empty), e.g.
    // "~a~b~~d". When a value itself holds "~", the image starts with "\" and each value has
    // "\" and "~" escaped with "\", so that every value comes back unchanged; images of rows
    // without "~" keep the plain form. Dates are ISO text, yes/no "True"/"False".
    static QString rowImage(const QVariantList &row);
    // The values of a row image (plain or escaped), in field order; empty values as null.
    static QVariantList splitRowImage(const QString &image);
    // A value as the audit trail writes it (null as empty text).
    static QString valueText(const QVariant &value);

private:
    void writeDeletion(const QString &tableName, const QString &recordId, const QVariantList &row,
        qint64 historyId);
    void insert(const QString &action, const QString &tableName, const QString &recordId,
        const QString &fieldName, const QVariant &oldValue, const QVariant &newValue,
        qint64 historyId);

    Database &m_db;
};
