#include "DataBackup.h"

#include "BackupRotation.h"
#include "ConsistentCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

MaintenanceResult DataBackup::run(const QString &dataFilePath, const QString &password, int keep)
{
    const QString folder = BackupRotation::folderFor(dataFilePath);
    if (!QDir().mkpath(folder))
        return MaintenanceResult::failure(
            ConsistentCopy::CopyFailed, QStringLiteral("cannot create ") + folder);
    const BackupRotation rotation(folder, QFileInfo(dataFilePath).fileName(), keep);
    const QString fresh = folder + QStringLiteral("/.newest.bak");
    MaintenanceResult result = ConsistentCopy::copy(dataFilePath, password, fresh);
    if (!result.ok())
        return result;
    result = rotation.rotate();
    if (result.ok() && !QFile::rename(fresh, rotation.path(1)))
        result = MaintenanceResult::failure(
            ConsistentCopy::CopyFailed, QStringLiteral("cannot write ") + rotation.path(1));
    if (!result.ok()) {
        QFile::remove(fresh);
        return result;
    }
    return MaintenanceResult::success(rotation.path(1));
}
