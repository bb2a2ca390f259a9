/*
 * Requires the database to be open exclusively, the old password to match and the new password to
 * be non-empty, checked in that order. It then runs DataFileRewrite with two hooks. One writes the
 * new password to the INI file just before the copy is installed. The other writes the old
 * password back if installation fails after that.
 */
#include "DatabasePasswordChange.h"

#include "CrashPoint.h"
#include "DataFile.h"
#include "DataFileRewrite.h"
#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"

namespace
{

MaintenanceResult storePassword(const QString &iniPath, const QString &password)
{
    // This step lets the crash test kill the process after the data file's old state was kept but
    // before the INI file changes.
    CrashPoint::step();
    QString problem;
    if (DataFile::writePassword(iniPath, password, &problem))
        return MaintenanceResult::success();
    return MaintenanceResult::failure(DatabasePasswordChange::IniNotWritten, problem);
}

} // namespace

MaintenanceResult DatabasePasswordChange::change(Database &exclusiveDb, const QString &iniPath,
    const QString &oldPassword, const QString &newPassword)
{
    if (!exclusiveDb.isOpen() || !exclusiveDb.isExclusive())
        return MaintenanceResult::failure(
            DbError::SharedPasswordChange, DbError::standardText(DbError::SharedPasswordChange));
    if (!exclusiveDb.connection()->passwordMatches(oldPassword))
        return MaintenanceResult::failure(DbError::NotAValidPassword,
            DbError::standardText(DbError::NotAValidPassword, exclusiveDb.path()));
    if (newPassword.isEmpty())
        return MaintenanceResult::failure(
            DbError::InvalidArgument, QStringLiteral("A data file needs a password."));
    DataFileRewrite::Hooks hooks;
    // The lambdas capture by reference. They run only inside DataFileRewrite::run, while iniPath
    // and both passwords are still alive.
    hooks.beforeInstall = [&] { return storePassword(iniPath, newPassword); };
    // The result of writing the old password back is not checked.
    hooks.undoBeforeInstall = [&] { DataFile::writePassword(iniPath, oldPassword); };
    return DataFileRewrite::run(exclusiveDb, newPassword, hooks);
}
