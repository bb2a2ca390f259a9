/*
 * Copies the data file to the new name through ConsistentCopy, then copies its INI file, if one
 * exists, to the matching INI name. When the INI copy fails, the new data file is removed and the
 * INI error is returned.
 */
#include "DataFileSaveAs.h"

#include "ConsistentCopy.h"

#include <QFile>
#include <QFileInfo>

bool DataFileSaveAs::sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    // Canonical paths resolve symbolic links but exist only for existing files. When either file
    // is missing, the absolute paths are compared instead.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

QString DataFileSaveAs::iniOf(const QString &dataFilePath)
{
    // The last 3 characters are swapped for "ini", so "x.abc" gives "x.ini".
    return dataFilePath.left(dataFilePath.size() - 3) + QStringLiteral("ini");
}

MaintenanceResult DataFileSaveAs::copy(
    const QString &dataFilePath, const QString &password, const QString &newPath)
{
    // A copy onto the data file itself is refused with 9103 before anything is written.
    if (sameFile(dataFilePath, newPath))
        return MaintenanceResult::failure(SameName, newPath);
    MaintenanceResult result = ConsistentCopy::copy(dataFilePath, password, newPath);
    if (!result.ok())
        return result;
    if (QFile::exists(iniOf(dataFilePath))) {
        const MaintenanceResult ini
            = ConsistentCopy::copyPlainFile(iniOf(dataFilePath), iniOf(newPath));
        if (!ini.ok()) {
            QFile::remove(newPath);
            return ini;
        }
    }
    return result;
}
