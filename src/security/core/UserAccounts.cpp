/*
 * Reads and writes the UserList table of the held Database. Reads go through all, which loads
 * every row into UserRecord values. find scans that list, and add uses find to refuse a name in
 * use before inserting. Writes are parameterised statements, and update and remove treat zero
 * affected rows as a missing record.
 */
#include "UserAccounts.h"

#include "Database.h"
#include "DbError.h"

namespace
{

UserRecord recordOf(const Recordset &rs)
{
    UserRecord u;
    u.userName = rs.value(QStringLiteral("UserName")).toString();
    u.password = rs.value(QStringLiteral("Password")).toString();
    u.employeeNo = rs.value(QStringLiteral("EmployeeNo"));
    u.fullName = rs.value(QStringLiteral("FullName"));
    u.securityLevel = rs.value(QStringLiteral("SecurityLevel")).toString();
    return u;
}

QVariant nullIfEmpty(const QVariant &v)
{
    // Null and empty text both become a null value, and anything else is stored as its text: an
    // employee number 42 is bound as "42".
    return (v.isNull() || v.toString().isEmpty()) ? QVariant() : QVariant(v.toString());
}

} // namespace

QList<UserRecord> UserAccounts::all() const
{
    QList<UserRecord> users;
    auto rs = m_db.openRecordset(QStringLiteral("UserList"), RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        users.append(recordOf(*rs));
    return users;
}

int UserAccounts::count() const
{
    return m_db.scalar(QStringLiteral("SELECT Count(*) FROM UserList")).toInt();
}

std::optional<UserRecord> UserAccounts::find(const QString &userName) const
{
    // An empty name never matches, even when a row holds one.
    if (userName.isEmpty())
        return std::nullopt;
    for (const UserRecord &u : all())
        if (u.userName.compare(userName, Qt::CaseInsensitive) == 0)
            return u;
    return std::nullopt;
}

void UserAccounts::add(const UserRecord &user)
{
    // A name that is empty or longer than 20 characters is refused as FieldTooSmall before
    // anything is read.
    if (user.userName.isEmpty() || user.userName.size() > MaxUserNameLength)
        throw DbError::of(DbError::FieldTooSmall, QStringLiteral("UserName"));
    // The duplicate check ignores case: "ADMIN" is refused when "admin" exists.
    if (find(user.userName))
        throw DbError::of(DbError::DuplicateKey, QStringLiteral("UserName"));
    m_db.executeNative(QStringLiteral("INSERT INTO UserList (UserName, Password, EmployeeNo, "
                                      "FullName, SecurityLevel) VALUES (?, ?, ?, ?, ?)"),
        { user.userName, user.password, nullIfEmpty(user.employeeNo), nullIfEmpty(user.fullName),
            user.securityLevel });
}

void UserAccounts::update(const UserRecord &user, bool passwordChanged)
{
    const int changed = m_db.executeNative(
        QStringLiteral("UPDATE UserList SET EmployeeNo = ?, FullName = ?, SecurityLevel = ? "
                       "WHERE UserName = ?"),
        { nullIfEmpty(user.employeeNo), nullIfEmpty(user.fullName), user.securityLevel,
            user.userName });
    // Zero rows changed is taken as no such user, and the throw comes before the password write,
    // so that write is skipped too.
    if (changed == 0)
        throw DbError::of(DbError::NoCurrentRecord);
    if (passwordChanged)
        setStoredPassword(user.userName, user.password);
}

void UserAccounts::setStoredPassword(const QString &userName, const QString &storedPassword)
{
    m_db.executeNative(QStringLiteral("UPDATE UserList SET Password = ? WHERE UserName = ?"),
        { storedPassword, userName });
}

void UserAccounts::remove(const QString &userName)
{
    if (m_db.executeNative(QStringLiteral("DELETE FROM UserList WHERE UserName = ?"), { userName })
        == 0)
        throw DbError::of(DbError::NoCurrentRecord);
}
