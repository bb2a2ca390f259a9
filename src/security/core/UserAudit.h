#pragma once

#include "UserAccounts.h"

#include <QString>

class Database;

// Audit-trail rows for changes to UserList. A password never reaches the trail: a changed
// password is recorded with "Secret" as old and new value, and a deleted row's image carries
// "Secret" in place of its password.
//
// Rows go straight to the "Audit Trail" table of the given database within the caller's
// transaction; errors (DbError) reach the caller, so that a change whose audit row cannot be
// written is not made either.
class UserAudit
{
public:
    explicit UserAudit(Database &db)
        : m_db(db)
    {
    }

    // "Add" row: written whatever UseAuditTrail says.
    void added(const QString &userName);
    // "Edit" row of one field; nothing when UseAuditTrail is off.
    void changed(const QString &userName, const QString &field, const QVariant &oldValue,
        const QVariant &newValue);
    void passwordChanged(const QString &userName);
    // "Delete" row with the row image; nothing when UseAuditTrail is off.
    void deleted(const UserRecord &user);

    // "~" before each field of the row in table order, the password written as "Secret".
    static QString rowImage(const UserRecord &user);

private:
    void write(const QString &action, const QString &recordId, const QString &field,
        const QVariant &oldValue, const QVariant &newValue);

    Database &m_db;
};
