#pragma once

#include "UserAccounts.h"

class AuditedChange;

// What the users window saves: the record as it was shown and as it is now.
struct UserEdit {
    bool adding = false;
    UserRecord shown; // values displayed before editing (ignored when adding)
    UserRecord entered; // userName, employeeNo, fullName, securityLevel as entered
    bool passwordChanged = false;
    QString newPassword; // the typed password when passwordChanged (or adding)
};

// Saves and deletes users with their audit-trail rows, each in one transaction. A password
// never reaches the trail: a changed one is recorded with "Secret" as old and new value, and a
// deleted row's image carries "Secret" in its place.
class UserAdministration
{
public:
    explicit UserAdministration(Database &db)
        : m_db(db)
    {
    }

    // Adds or rewrites the user; the new password is stored as its hash. Answers the row as
    // stored. Engine and audit errors (DbError, AuditError) leave everything unchanged.
    UserRecord save(const UserEdit &edit);
    // Records the deletion and deletes the user; a failure throws and deletes nothing.
    void remove(const UserRecord &user);

    static constexpr const char *TableName = "UserList";

private:
    static void auditChanges(const UserEdit &edit, AuditedChange &change);

    Database &m_db;
};
