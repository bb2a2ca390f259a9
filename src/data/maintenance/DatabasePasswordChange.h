#pragma once

#include "MaintenanceResult.h"

#include <QString>

class Database;

// Changes the password of a data file opened exclusively and stores the new one, encoded,
// in its INI file, so that the file and its INI file never disagree for good: a copy keyed
// with the new password is written and checked, then the INI file takes the new password,
// then one rename puts the copy in the data file's place (DataFileRewrite). A kill between
// the last two steps is finished at the next start (InterruptedRewrite); a failure puts the
// old password back in the INI file. The database object must be closed and opened again
// with the new password afterwards. Errors: the engine's number (3031 wrong old password,
// 3621 not opened exclusively), 9034 when the INI file cannot be written, 9080 when the
// copy cannot be put in place.
class DatabasePasswordChange
{
public:
    static constexpr long IniNotWritten = 9034;

    static MaintenanceResult change(Database &exclusiveDb, const QString &iniPath,
        const QString &oldPassword, const QString &newPassword);
};
