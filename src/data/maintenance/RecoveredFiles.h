#pragma once

#include "MaintenanceResult.h"

#include <QString>

// Restore of a backup: the chosen backup is copied to "Recovered File(n).mdb" in the Backups
// folder, n one more than the count of recovered files there. A recovered file is never
// replaced: when that number is taken (an earlier one was deleted), the next free number is
// used. Errors: 9080 when the copy fails.
class RecoveredFiles
{
public:
    static QString path(const QString &backupFolder, int number);
    static int count(const QString &backupFolder);
    static MaintenanceResult restore(const QString &backupFolder, const QString &backupFile);
};
