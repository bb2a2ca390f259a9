/*
 * Names, finds and renumbers the B(n).bak files of one data file. The folder, base name and keep
 * count are fixed at construction. rotate() uses highestNumber() to delete every number from the
 * highest down to the keep count, then shifts the rest up by one. This leaves the B(1) name free
 * for a new copy.
 */
#include "BackupRotation.h"

#include "ConsistentCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

BackupRotation::BackupRotation(const QString &backupFolder, const QString &dataFileName, int keep)
    : m_folder(backupFolder)
    , m_base(dataFileName.left(dataFileName.size() - 4))
    , m_keep(std::max(0, keep))
{
}

QString BackupRotation::folderFor(const QString &dataFilePath)
{
    return QFileInfo(dataFilePath).absolutePath() + QStringLiteral("/Backups");
}

QString BackupRotation::path(int number) const
{
    return QStringLiteral("%1/%2(%3).bak").arg(m_folder, m_base).arg(number);
}

int BackupRotation::highestNumber() const
{
    // The wildcard filter also lets through names such as "Data(old).bak". The pattern keeps only
    // 1 to 6 digits between the parentheses, so "Data(7).bak" counts as 7 and that name does not
    // count. Escaping keeps special characters of the base literal.
    const QRegularExpression name(
        '^' + QRegularExpression::escape(m_base) + QStringLiteral("\\((\\d{1,6})\\)\\.bak$"));
    int highest = 0;
    const QStringList files
        = QDir(m_folder).entryList({ m_base + QStringLiteral("(*).bak") }, QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest;
}

MaintenanceResult BackupRotation::rotate() const
{
    int count = highestNumber();
    if (count >= m_keep) {
        // With keep 3 and highest 5, B(5), B(4) and B(3) are deleted and count becomes 2. With
        // keep 0 the loop stops at 1, so every backup is deleted; count becomes -1 and no renaming
        // follows.
        for (int n = count; n >= std::max(m_keep, 1); --n) {
            if (QFile::exists(path(n)) && !QFile::remove(path(n)))
                return MaintenanceResult::failure(
                    ConsistentCopy::CopyFailed, QStringLiteral("cannot delete ") + path(n));
        }
        count = m_keep - 1;
    }
    // Going from the highest number down, B(n+1) has already moved before B(n) takes its name. The
    // remove clears any file found at n+1, for example one above a gap in the numbers.
    for (int n = count; n >= 1; --n) {
        if (!QFile::exists(path(n)))
            continue;
        QFile::remove(path(n + 1));
        if (!QFile::rename(path(n), path(n + 1)))
            return MaintenanceResult::failure(
                ConsistentCopy::CopyFailed, QStringLiteral("cannot rename ") + path(n));
    }
    return MaintenanceResult::success();
}
