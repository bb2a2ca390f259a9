#pragma once

#include <QString>
#include <QVariant>

class Database;

// Puts a deleted row back from its audit-trail image, and for an item, when the caller asks
// for it (the window has asked the user first), the History rows deleted with it. Everything
// restored lands in one transaction; each restored row gets an "Undele" audit row. Nothing is
// asked or shown: the result says what happened, and a failure throws with nothing restored.
class UndeleteOperation
{
public:
    enum class Outcome {
        Restored,
        NoAuditRow, // no deletion with that audit ID
        AlreadyThere, // a row with the same key exists
    };
    struct Result {
        Outcome outcome = Outcome::NoAuditRow;
        bool done = false; // restored
        QString tableName;
        QString recordId;
        int historyRestored = 0;
        bool historyMissing = false; // history asked for, but the trail has none of the item
    };

    explicit UndeleteOperation(Database &db);

    // Why a selected audit row cannot be undeleted: 9012 (not a deletion), 9013 (a History
    // row whose item does not exist); 0 when it can.
    long refusal(const QString &action, const QString &tableName, const QString &recordId);

    Result run(qint64 auditId, bool withHistory);

private:
    struct AuditRow {
        QString tableName;
        QString recordId;
        QString image;
        qint64 historyId = 0;
    };
    bool findAuditRow(qint64 auditId, AuditRow &row);
    // Inserts the row of an image; 3022 (DbError) when its key exists.
    void restore(const QString &tableName, const QString &image);
    int restoreHistory(const QString &itemNo, bool &missing);

    Database &m_db;
};
