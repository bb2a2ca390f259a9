#pragma once

#include "MaintenanceResult.h"

#include <QString>

// The backup made when the program is left through Exit: a consistent copy of the data file
// as B(1).bak in the Backups folder beside it, the older copies moved up (BackupRotation).
// The new copy is made first; only when it is complete are the older copies moved, so a
// failed copy (full disk, read-only folder) leaves every backup as it was.
// Errors are numbered 9080 ("Error backing up file").
class DataBackup
{
public:
    static MaintenanceResult run(const QString &dataFilePath, const QString &password, int keep);
};
