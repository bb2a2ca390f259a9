#include "RecoveredFiles.h"

#include "ConsistentCopy.h"

#include <QDir>
#include <QFile>

QString RecoveredFiles::path(const QString &backupFolder, int number)
{
    return QStringLiteral("%1/Recovered File(%2).mdb").arg(backupFolder).arg(number);
}

int RecoveredFiles::count(const QString &backupFolder)
{
    return int(QDir(backupFolder)
                   .entryList({ QStringLiteral("Recovered File(*).mdb") }, QDir::Files)
                   .size());
}

MaintenanceResult RecoveredFiles::restore(const QString &backupFolder, const QString &backupFile)
{
    int number = count(backupFolder) + 1;
    while (QFile::exists(path(backupFolder, number)))
        ++number;
    // A backup is a closed file of its own: a plain copy of it is a consistent one.
    return ConsistentCopy::copyPlainFile(backupFile, path(backupFolder, number));
}
