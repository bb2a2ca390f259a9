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

// Saves and deletes users with their audit rows, each in one transaction.
class UserAdministration
{
public:
    explicit UserAdministration(Database &db)
        : m_db(db)
    {
    }

    // Adds or rewrites the user; the new password is stored as its hash. Answers the row as
    // stored.
    UserRecord save(const UserEdit &edit);
    // Records the deletion and deletes the user.
    void remove(const UserRecord &user);

private:
    void auditChanges(const UserEdit &edit);

    Database &m_db;
};
