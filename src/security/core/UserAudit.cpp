/*
 * Writes audit-trail rows for UserList straight into the Audit Trail table. The public methods
 * choose the action, field and values, and all of them end in write, which stamps each row with
 * the current time and the logged-in user's full name. changed and deleted first check
 * UseAuditTrail, while added does not.
 */
#include "UserAudit.h"

#include "Clock.h"
#include "Database.h"
#include "cApp.h"

namespace
{

const QString kTable = QStringLiteral("UserList");
const QString kNotApplicable = QStringLiteral("N/A");
const QString kSecret = QStringLiteral("Secret");

QVariant nullIfEmpty(const QVariant &v)
{
    return (v.isNull() || v.toString().isEmpty()) ? QVariant() : QVariant(v.toString());
}

} // namespace

void UserAudit::added(const QString &userName)
{
    write(QStringLiteral("Add"), userName, kNotApplicable, kNotApplicable, kNotApplicable);
}

void UserAudit::changed(const QString &userName, const QString &field, const QVariant &oldValue,
    const QVariant &newValue)
{
    if (App().UseAuditTrail())
        write(QStringLiteral("Edit"), userName, field, oldValue, newValue);
}

void UserAudit::passwordChanged(const QString &userName)
{
    // This goes through changed, so a password change is logged only when the audit trail is on.
    changed(userName, QStringLiteral("Password"), kSecret, kSecret);
}

void UserAudit::deleted(const UserRecord &user)
{
    if (App().UseAuditTrail())
        write(QStringLiteral("Delete"), user.userName, kNotApplicable, rowImage(user),
            kNotApplicable);
}

QString UserAudit::rowImage(const UserRecord &user)
{
    const QStringList fields = { user.userName, kSecret, user.employeeNo.toString(),
        user.fullName.toString(), user.securityLevel };
    QString image;
    // Example: user "ann" with employee number 7, no full name and level "User" gives
    // "~ann~Secret~7~~User".
    for (const QString &f : fields)
        image += QLatin1Char('~') + f;
    return image;
}

void UserAudit::write(const QString &action, const QString &recordId, const QString &field,
    const QVariant &oldValue, const QVariant &newValue)
{
    m_db.executeNative(
        QStringLiteral("INSERT INTO [Audit Trail] ([Action], [Time Stamp], [Full Name], "
                       "[Table Name], [Record ID], [Field Name], [Old Value], [New Value], "
                       "[History ID]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        { action, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            App().UserFullName(), kTable, recordId, field, nullIfEmpty(oldValue),
            nullIfEmpty(newValue) });
}
