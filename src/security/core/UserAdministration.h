#pragma once

#include "UserAccounts.h"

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
    // stored. Engine errors (DbError) leave everything unchanged.
    UserRecord save(const UserEdit &edit);
    // Records the deletion and deletes the user. False (nothing deleted) when the deletion
    // could not be recorded; the audit trail has told the user why.
    bool remove(const UserRecord &user);

    static constexpr const char *TableName = "UserList";

private:
    void auditChanges(const UserEdit &edit);

    Database &m_db;
};
