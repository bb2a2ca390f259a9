#pragma once

#include "MaintenanceResult.h"

#include <QString>

class Database;

// Changes the password of a data file opened exclusively and stores the new one, encoded,
// in its INI file. When the INI file cannot be written the old password is put back, so the
// file and its INI file always agree. Errors: the engine's number (3031 wrong old password,
// 3621 not opened exclusively), or 9034 when the INI file cannot be written.
class DatabasePasswordChange
{
public:
    static constexpr long IniNotWritten = 9034;

    static MaintenanceResult change(Database &exclusiveDb, const QString &iniPath,
        const QString &oldPassword, const QString &newPassword);
};
