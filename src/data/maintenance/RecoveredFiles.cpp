/*
 * Copies a chosen backup to a numbered "Recovered File(n).mdb" in the backup folder, and gives the
 * copy an INI file holding the password when it opens with it.
 */
#include "RecoveredFiles.h"

#include "ConsistentCopy.h"
#include "DataFile.h"
#include "Database.h"
#include "DbError.h"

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

namespace
{

bool opensWith(const QString &path, const QString &password)
{
    try {
        Database db;
        db.open(path, password, false, true);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace

MaintenanceResult RecoveredFiles::restore(
    const QString &backupFolder, const QString &backupFile, const QString &password)
{
    // Example: with files 1 and 3 present (2 deleted), count gives 2, number 3 is taken, so 4 is
    // used.
    int number = count(backupFolder) + 1;
    while (QFile::exists(path(backupFolder, number)))
        ++number;
    const QString target = path(backupFolder, number);
    // A backup is a closed file of its own: a plain copy of it is a consistent one.
    const MaintenanceResult copied = ConsistentCopy::copyPlainFile(backupFile, target);
    // A failed copy returns its own error. A backup that does not open with the password is
    // returned as a success with no INI file.
    if (!copied.ok() || !opensWith(target, password))
        return copied;
    QString problem;
    // If the INI cannot be written, the copy is removed so that no recovered file is left without
    // its password.
    if (!DataFile::writePassword(DataFile::iniPathFor(target), password, &problem)) {
        QFile::remove(target);
        return MaintenanceResult::failure(ConsistentCopy::CopyFailed, problem);
    }
    return copied;
}
