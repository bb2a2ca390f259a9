#include "UserAdministration.h"

#include "Database.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "UserAudit.h"

namespace
{

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

UserRecord UserAdministration::save(const UserEdit &edit)
{
    UserRecord row = edit.entered;
    row.userName = edit.adding ? edit.entered.userName : edit.shown.userName;
    row.password = edit.shown.password;
    if (edit.adding || edit.passwordChanged) {
        row.password = PasswordHash::hash(edit.newPassword);
        if (row.password.isEmpty())
            throw DbError(DbError::InvalidArgument, QStringLiteral("Password hashing failed"));
    }
    UserAccounts accounts(m_db);
    Transaction transaction(m_db);
    if (edit.adding) {
        accounts.add(row);
        UserAudit(m_db).added(row.userName);
    } else {
        accounts.update(row, edit.passwordChanged);
        auditChanges(edit);
    }
    transaction.commit();
    return row;
}

void UserAdministration::auditChanges(const UserEdit &edit)
{
    UserAudit audit(m_db);
    const QString name = edit.shown.userName;
    const struct {
        const char *field;
        QString before;
        QString after;
    } fields[] = {
        { "EmployeeNo", textOf(edit.shown.employeeNo), textOf(edit.entered.employeeNo) },
        { "FullName", textOf(edit.shown.fullName), textOf(edit.entered.fullName) },
        { "SecurityLevel", edit.shown.securityLevel, edit.entered.securityLevel },
    };
    for (const auto &f : fields)
        if (f.before != f.after)
            audit.changed(name, QString::fromLatin1(f.field), f.before, f.after);
    if (edit.passwordChanged)
        audit.passwordChanged(name);
}

void UserAdministration::remove(const UserRecord &user)
{
    Transaction transaction(m_db);
    UserAudit(m_db).deleted(user);
    UserAccounts(m_db).remove(user.userName);
    transaction.commit();
}
