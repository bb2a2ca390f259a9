#include "DataFileCompactor.h"

#include "ConsistentCopy.h"
#include "Database.h"
#include "DbError.h"

#include <QFile>
#include <QFileInfo>

namespace
{

QString inDataFolder(const QString &dataFilePath, const QString &name)
{
    return QFileInfo(dataFilePath).absolutePath() + '/' + name;
}

MaintenanceResult renameFailure(const QString &from)
{
    return MaintenanceResult::failure(
        ConsistentCopy::CopyFailed, QStringLiteral("cannot rename ") + from);
}

} // namespace

QString DataFileCompactor::tempPath(const QString &dataFilePath)
{
    return inDataFolder(dataFilePath, QStringLiteral("TempData.mdb"));
}

QString DataFileCompactor::oldTempPath(const QString &dataFilePath)
{
    return inDataFolder(dataFilePath, QStringLiteral("OldTempData.mdb"));
}

MaintenanceResult DataFileCompactor::compact(const QString &dataFilePath, const QString &password)
{
    const QString temp = tempPath(dataFilePath);
    const QString old = oldTempPath(dataFilePath);
    // Work files of an interrupted earlier run are of no use.
    QFile::remove(temp);
    QFile::remove(old);
    try {
        Database::compact(dataFilePath, temp, password, password);
    } catch (const DbError &error) {
        QFile::remove(temp);
        return MaintenanceResult::failure(error.number(), error.description());
    }
    if (!QFile::rename(dataFilePath, old)) {
        QFile::remove(temp);
        return renameFailure(dataFilePath);
    }
    if (!QFile::rename(temp, dataFilePath)) {
        QFile::rename(old, dataFilePath);
        QFile::remove(temp);
        return renameFailure(temp);
    }
    QFile::remove(old);
    return MaintenanceResult::success(dataFilePath);
}
