#pragma once

#include "MaintenanceResult.h"

#include <QString>

// Save As of the data file: a consistent copy of the data file under the new name, then its
// INI file copied beside it (name less the last 3 characters + "ini"). An existing target
// is replaced. Errors: 9103 when the new name is the data file itself, 9080 when a copy
// fails (nothing is left half written).
class DataFileSaveAs
{
public:
    static constexpr long SameName = 9103;

    static MaintenanceResult copy(
        const QString &dataFilePath, const QString &password, const QString &newPath);
    static bool sameFile(const QString &a, const QString &b);
    static QString iniOf(const QString &dataFilePath);
};
