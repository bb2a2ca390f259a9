/*
 * Gives files and folders the program makes owner-only permissions. Where Q_OS_UNIX is defined it
 * does this through the process file creation mask. Single paths are set through Qt's permission
 * calls.
 */
#include "OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

void OwnerOnlyFiles::restrictNewFiles()
{
#ifdef Q_OS_UNIX
    // Masking every group and other bit leaves only owner bits on new files and folders.
    umask(S_IRWXG | S_IRWXO);
#endif
}

bool OwnerOnlyFiles::restrict(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool OwnerOnlyFiles::makeFolder(const QString &path)
{
    QStringList missing;
    // Walks up from the absolute path and collects missing folders, outermost first; the root
    // check stops the walk when even the root is missing.
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath()) {
        missing.prepend(folder);
        if (QFileInfo(folder).absolutePath() == folder)
            break;
    }
    for (const QString &folder : missing) {
        // A folder that appears meanwhile counts as made, and its permissions are still set.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(path).isDir();
}

bool OwnerOnlyFiles::keepPermissions(const QString &source, const QString &target)
{
    return QFile::setPermissions(target, QFile::permissions(source));
}
