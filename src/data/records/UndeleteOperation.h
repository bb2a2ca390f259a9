#pragma once

#include <QString>
#include <QVariant>

class Database;

// Puts a deleted row back from its audit-trail image, and for an item, when the user agrees
// (message 801), the History rows deleted with it. Everything restored lands in one
// transaction; each restored row gets an "Undele" audit row. Messages go through the message
// window: 9008 (no such audit row), 9010 (the row exists already), 9009 (no history to
// restore), 803 (done); other failures are reported under "Undelete".
class UndeleteOperation
{
public:
    struct Result {
        bool done = false;
        QString tableName;
        QString recordId;
        int historyRestored = 0;
    };

    explicit UndeleteOperation(Database &db);

    // Why a selected audit row cannot be undeleted: 9012 (not a deletion), 9013 (a History
    // row whose item does not exist); 0 when it can.
    long refusal(const QString &action, const QString &tableName, const QString &recordId);

    Result run(qint64 auditId);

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
    int restoreHistory(const QString &itemNo);

    Database &m_db;
};
