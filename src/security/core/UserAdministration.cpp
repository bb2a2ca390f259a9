#include "UserAdministration.h"

#include "AuditTrail.h"
#include "Database.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "Transaction.h"

namespace
{

const QString kSecret = QStringLiteral("Secret");

QString table()
{
    return QString::fromLatin1(UserAdministration::TableName);
}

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
        AuditTrail(m_db).Add(table(), row.userName);
    } else {
        accounts.update(row, edit.passwordChanged);
        auditChanges(edit);
    }
    transaction.commit();
    return row;
}

void UserAdministration::auditChanges(const UserEdit &edit)
{
    QList<AuditFieldChange> changes;
    const auto compare = [&](const char *field, const QString &before, const QString &after) {
        if (before != after)
            changes.append({ QString::fromLatin1(field), before, after });
    };
    compare("EmployeeNo", textOf(edit.shown.employeeNo), textOf(edit.entered.employeeNo));
    compare("FullName", textOf(edit.shown.fullName), textOf(edit.entered.fullName));
    compare("SecurityLevel", edit.shown.securityLevel, edit.entered.securityLevel);
    if (edit.passwordChanged)
        changes.append({ QStringLiteral("Password"), kSecret, kSecret });
    if (!changes.isEmpty())
        AuditTrail(m_db).RecordChange(table(), edit.shown.userName, changes);
}

bool UserAdministration::remove(const UserRecord &user)
{
    Transaction transaction(m_db);
    const QVariantList row
        = { user.userName, kSecret, user.employeeNo, user.fullName, user.securityLevel };
    if (!AuditTrail(m_db).RecordDeletion(table(), row))
        return false;
    UserAccounts(m_db).remove(user.userName);
    transaction.commit();
    return true;
}
