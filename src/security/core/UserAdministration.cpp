/*
 * Saves or deletes a user together with its audit-trail rows inside one AuditedChange, which
 * commit ends. save builds the stored row from the edit, hashes a new password, writes the row
 * through UserAccounts, and records either an addition or the changes field by field. remove
 * records the row image before deleting the row.
 */
#include "UserAdministration.h"

#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "PasswordHash.h"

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
    // When editing, the shown name picks the row, so a different name typed into the entered
    // record is not applied.
    row.userName = edit.adding ? edit.entered.userName : edit.shown.userName;
    row.password = edit.shown.password;
    // An edit without a password change keeps the shown stored form, while adding always hashes
    // newPassword.
    if (edit.adding || edit.passwordChanged) {
        row.password = PasswordHash::hash(edit.newPassword);
        if (row.password.isEmpty())
            throw DbError(DbError::InvalidArgument, QStringLiteral("Password hashing failed"));
    }
    UserAccounts accounts(m_db);
    AuditedChange change(m_db, table(), row.userName);
    if (edit.adding) {
        accounts.add(row);
        change.added();
    } else {
        accounts.update(row, edit.passwordChanged);
        auditChanges(edit, change);
    }
    change.commit();
    return row;
}

void UserAdministration::auditChanges(const UserEdit &edit, AuditedChange &change)
{
    change.setField(QStringLiteral("EmployeeNo"), textOf(edit.shown.employeeNo),
        textOf(edit.entered.employeeNo));
    change.setField(
        QStringLiteral("FullName"), textOf(edit.shown.fullName), textOf(edit.entered.fullName));
    change.setField(
        QStringLiteral("SecurityLevel"), edit.shown.securityLevel, edit.entered.securityLevel);
    if (edit.passwordChanged)
        change.setFieldChanged(QStringLiteral("Password"), kSecret, kSecret);
}

void UserAdministration::remove(const UserRecord &user)
{
    AuditedChange change(m_db, table(), user.userName);
    // The deletion is recorded before the row is removed, and commit is reached only when both
    // calls succeed.
    change.deleting({ user.userName, kSecret, user.employeeNo, user.fullName, user.securityLevel });
    UserAccounts(m_db).remove(user.userName);
    change.commit();
}
