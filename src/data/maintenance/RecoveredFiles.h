#pragma once

#include "MaintenanceResult.h"

#include <QString>

// Restore of a backup: the chosen backup is copied to "Recovered File(n).mdb" in the Backups
// folder, n one more than the count of recovered files there. A recovered file is never
// replaced: when that number is taken (an earlier one was deleted), the next free number is
// used. The recovered file gets its INI file ("Recovered File(n).ini") with the database
// password when the backup opens with it, so that it can be opened as any data file; a backup
// made under an older password is copied without one. Errors: 9080 when a copy fails.
class RecoveredFiles
{
public:
    static QString path(const QString &backupFolder, int number);
    static int count(const QString &backupFolder);
    static MaintenanceResult restore(
        const QString &backupFolder, const QString &backupFile, const QString &password);
};
