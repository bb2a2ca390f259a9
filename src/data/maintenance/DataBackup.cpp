/*
 * Writes the new backup under a work name derived from B(1).bak. Only after that copy is complete
 * does it rotate the older backups and rename the work file to B(1).bak. A failure after the copy
 * removes the work file. Crash-test steps sit between these file operations.
 */
#include "DataBackup.h"

#include "BackupRotation.h"
#include "ConsistentCopy.h"
#include "CrashPoint.h"
#include "OwnerOnlyFiles.h"
#include "WorkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

MaintenanceResult DataBackup::run(const QString &dataFilePath, const QString &password, int keep)
{
    const QString folder = BackupRotation::folderFor(dataFilePath);
    if (!OwnerOnlyFiles::makeFolder(folder))
        return MaintenanceResult::failure(
            ConsistentCopy::CopyFailed, QStringLiteral("cannot create ") + folder);
    const BackupRotation rotation(folder, QFileInfo(dataFilePath).fileName(), keep);
    const QString fresh = WorkFile::unique(rotation.path(1), QStringLiteral("backup"));
    MaintenanceResult result = ConsistentCopy::copy(dataFilePath, password, fresh);
    if (!result.ok())
        return result;
    CrashPoint::step();
    result = rotation.rotate();
    CrashPoint::step();
    // QFile::rename fails while B(1).bak still exists; rotate frees the name by moving it to B(2),
    // or by deleting it when keep is 0 or 1.
    if (result.ok() && !QFile::rename(fresh, rotation.path(1)))
        result = MaintenanceResult::failure(
            ConsistentCopy::CopyFailed, QStringLiteral("cannot write ") + rotation.path(1));
    // Only the fresh copy is removed here; renames that rotate already made are not reversed.
    if (!result.ok()) {
        WorkFile::remove(fresh);
        return result;
    }
    return MaintenanceResult::success(rotation.path(1));
}
