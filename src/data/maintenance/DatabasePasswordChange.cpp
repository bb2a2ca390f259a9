#include "DatabasePasswordChange.h"

#include "DataFile.h"
#include "Database.h"
#include "DbError.h"

MaintenanceResult DatabasePasswordChange::change(Database &exclusiveDb, const QString &iniPath,
    const QString &oldPassword, const QString &newPassword)
{
    try {
        exclusiveDb.newPassword(oldPassword, newPassword);
    } catch (const DbError &error) {
        return MaintenanceResult::failure(error.number(), error.description());
    }
    QString problem;
    if (DataFile::writePassword(iniPath, newPassword, &problem))
        return MaintenanceResult::success();
    try {
        exclusiveDb.newPassword(newPassword, oldPassword);
    } catch (const DbError &error) {
        problem
            += QStringLiteral("; the old password could not be put back: ") + error.description();
    }
    return MaintenanceResult::failure(IniNotWritten, problem);
}
