#pragma once

#include "UserAccounts.h"

class LoginThrottle;

// Checks a user name and password against UserList for the log-in and the administrator's
// override. A name that matches no user costs the same work as a wrong password and is
// refused with the same message (RefusedMessage), so that neither tells which names exist.
// Every failed try is counted by the throttle (in the data file while the check lives) and
// written to the error log: with the user's name when the name matched one, otherwise without
// the text typed (it may be a password typed into the name box); never with the password. A
// successful try of a row that still holds a clear password replaces it by its hash.
class LoginCheck
{
public:
    // NoPassword: the user has no usable password (put back by an undelete) until an
    // administrator sets one; nothing typed logs in.
    enum class Outcome { Ok, UnknownUser, WrongPassword, NoPassword, Waiting };
    struct Result {
        Outcome outcome = Outcome::UnknownUser;
        UserRecord user; // for Ok, WrongPassword and NoPassword
        qint64 waitMilliseconds = 0; // for Waiting
    };

    // The catalogue message of a refusal for NoPassword.
    static constexpr long NoPasswordMessage = 9145;
    // The message shown for UnknownUser and WrongPassword alike.
    static constexpr long RefusedMessage = 9181;

    LoginCheck(UserAccounts &accounts, LoginThrottle &throttle, QString procedure, QString module);
    ~LoginCheck();
    LoginCheck(const LoginCheck &) = delete;
    LoginCheck &operator=(const LoginCheck &) = delete;

    Result check(const QString &userName, const QString &password);

    // Stores the identity of a logged-in user in the settings of the run: the level, and the
    // full name and user name, or the machine's log-on name for both when the row has no
    // full name.
    static void storeIdentity(const UserRecord &user);

private:
    void logFailure(const Result &result) const;

    UserAccounts &m_accounts;
    LoginThrottle &m_throttle;
    QString m_procedure;
    QString m_module;
};
