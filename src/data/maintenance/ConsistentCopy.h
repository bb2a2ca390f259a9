#pragma once

#include "MaintenanceResult.h"

#include <QString>

// A copy of a data file as one committed state, also while the program has it open: the
// pages are read through the database engine under its read lock (never a plain copy of a
// file that may hold half-written changes). The copy is first written beside the target
// and put in place only when complete, so a full disk or a read-only folder leaves the
// target as it was. Errors are numbered 9080 ("Error backing up file").
class ConsistentCopy
{
public:
    static constexpr long CopyFailed = 9080;

    static MaintenanceResult copy(
        const QString &sourcePath, const QString &password, const QString &targetPath);
    // A plain file (the INI file) copied the same safe way.
    static MaintenanceResult copyPlainFile(const QString &sourcePath, const QString &targetPath);
};
