#include "LoginCheck.h"

#include "Helpers.h"
#include "LoginThrottle.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "cApp.h"

LoginCheck::LoginCheck(
    UserAccounts &accounts, LoginThrottle &throttle, QString procedure, QString module)
    : m_accounts(accounts)
    , m_throttle(throttle)
    , m_procedure(std::move(procedure))
    , m_module(std::move(module))
{
}

LoginCheck::Result LoginCheck::check(const QString &userName, const QString &password)
{
    Result result;
    result.waitMilliseconds = m_throttle.waitMilliseconds(userName);
    if (result.waitMilliseconds > 0) {
        result.outcome = Outcome::Waiting;
        return result;
    }
    const auto user = m_accounts.find(userName);
    if (!user) {
        result.outcome = Outcome::UnknownUser;
    } else if (PasswordHash::isUnset(user->password)) {
        result.outcome = Outcome::NoPassword;
        result.user = *user;
    } else if (!PasswordHash::verify(user->password, password)) {
        result.outcome = Outcome::WrongPassword;
        result.user = *user;
    } else {
        result.outcome = Outcome::Ok;
        result.user = *user;
        if (PasswordHash::needsRehash(user->password)) {
            const QString hash = PasswordHash::hash(password);
            if (!hash.isEmpty()) {
                m_accounts.setStoredPassword(user->userName, hash);
                result.user.password = hash;
            }
        }
        m_throttle.recordSuccess(userName);
        return result;
    }
    m_throttle.recordFailure(userName);
    logFailure(userName, messageOf(result.outcome));
    return result;
}

long LoginCheck::messageOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::UnknownUser:
        return 9005;
    case Outcome::NoPassword:
        return NoPasswordMessage;
    default:
        return 9006;
    }
}

void LoginCheck::logFailure(const QString &userName, long number) const
{
    // The name typed, then the catalogue text of the failure; the password is never logged.
    const QString text = QLatin1Char('"') + userName + QStringLiteral("\" ") + GetMessage(number);
    AppendToLog(BuildMessageReport(m_procedure, m_module, MsgCritical, text, number));
}

void LoginCheck::storeIdentity(const UserRecord &user)
{
    cApp &app = App();
    app.setUserSecurityLevel(user.securityLevel);
    if (user.fullName.isNull() || user.fullName.toString().isEmpty()) {
        const QString logon = GetLogonName();
        app.setUserFullName(logon);
        app.setUserName(logon);
    } else {
        app.setUserFullName(user.fullName.toString());
        app.setUserName(user.userName);
    }
}
