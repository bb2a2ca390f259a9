#pragma once

#include "MaintenanceResult.h"

#include <QString>

// Compact and repair of a closed data file: the file is opened exclusively and rewritten as a
// compacted copy with the same password (DataFileRewrite: a hidden work file in the data
// folder, checked, then put in place with one atomic rename, the old state kept until the new
// file opens). No file but the program's own work files of this run is written or removed;
// when a step fails the data file is as it was. Errors carry the engine's number, or 9080
// when a file cannot be written or renamed.
class DataFileCompactor
{
public:
    static MaintenanceResult compact(const QString &dataFilePath, const QString &password);
};
