#pragma once

#include "MaintenanceResult.h"

#include <QString>

// Compact and repair of a closed data file: a compacted copy is written to TempData.mdb in
// the data folder with the same password, the data file is renamed OldTempData.mdb, the copy
// takes the data file's name and OldTempData.mdb is deleted. When a step fails, every file is
// put back as it was: the data file is never lost. Errors carry the engine's number, or 9080
// when a file cannot be renamed.
class DataFileCompactor
{
public:
    static MaintenanceResult compact(const QString &dataFilePath, const QString &password);

    static QString tempPath(const QString &dataFilePath);
    static QString oldTempPath(const QString &dataFilePath);
};
