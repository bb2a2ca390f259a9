/*
 * Checks a log-in try in a fixed order: a throttle wait first, then the user's row, then the
 * stored hash. A missing name or a row without a usable password runs a decoy verify, so each
 * refusal costs comparable hashing work. Failures are counted by the throttle and logged, while a
 * success clears the count and may upgrade the stored hash.
 */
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
    // The throttle keeps its counts in this accounts' database only while this check lives. The
    // destructor detaches it so it holds no pointer to that database afterwards.
    m_throttle.useDataFile(&m_accounts.database());
}

LoginCheck::~LoginCheck()
{
    m_throttle.useDataFile(nullptr);
}

LoginCheck::Result LoginCheck::check(const QString &userName, const QString &password)
{
    Result result;
    result.waitMilliseconds = m_throttle.waitMilliseconds(userName);
    // A name that is still waiting is refused before the accounts are read, and this try is
    // neither counted nor logged.
    if (result.waitMilliseconds > 0) {
        result.outcome = Outcome::Waiting;
        return result;
    }
    const auto user = m_accounts.find(userName);
    if (!user) {
        result.outcome = Outcome::UnknownUser;
        PasswordHash::verifyDecoy(password);
    } else if (PasswordHash::isUnset(user->password)) {
        result.outcome = Outcome::NoPassword;
        result.user = *user;
        PasswordHash::verifyDecoy(password);
    } else if (!PasswordHash::verify(user->password, password)) {
        result.outcome = Outcome::WrongPassword;
        result.user = *user;
    } else {
        result.outcome = Outcome::Ok;
        result.user = *user;
        // After a correct password, a stored form that needs rehashing is replaced by a fresh hash
        // in the row and in the result. An empty hash leaves the row as it was.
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
    logFailure(result);
    return result;
}

void LoginCheck::logFailure(const Result &result) const
{
    // An unknown user is logged with 9182 alone, leaving out the typed name, which may be a
    // password typed into the name box. Other failures start with the stored name.
    long number = 9182;
    QString text = GetMessage(number);
    if (result.outcome != Outcome::UnknownUser) {
        // The user's name as stored, then the catalogue text of the failure.
        number = result.outcome == Outcome::NoPassword ? NoPasswordMessage : 9006;
        text = QLatin1Char('"') + result.user.userName + QStringLiteral("\" ") + GetMessage(number);
    }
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
