#pragma once

#include "UserAccounts.h"

class LoginThrottle;

// Checks a user name and password against UserList for the log-in and the administrator's
// override. Every failed try is written to the error log with the name typed (never the
// password) and counted by the throttle; a successful try of a row that still holds a clear
// password replaces it by its hash.
class LoginCheck
{
public:
    enum class Outcome { Ok, UnknownUser, WrongPassword, Waiting };
    struct Result {
        Outcome outcome = Outcome::UnknownUser;
        UserRecord user; // for Ok and WrongPassword
        qint64 waitMilliseconds = 0; // for Waiting
    };

    LoginCheck(UserAccounts &accounts, LoginThrottle &throttle, QString procedure, QString module);

    Result check(const QString &userName, const QString &password);

    // Stores the identity of a logged-in user in the settings of the run: the level, and the
    // full name and user name, or the machine's log-on name for both when the row has no
    // full name.
    static void storeIdentity(const UserRecord &user);

private:
    void logFailure(const QString &userName, long number) const;

    UserAccounts &m_accounts;
    LoginThrottle &m_throttle;
    QString m_procedure;
    QString m_module;
};
