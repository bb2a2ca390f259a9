/*
 * Copies a data file through the SQLite online backup API into a part file beside the target,
 * keyed with the same password. It then puts the part in the target's place with one replace.
 * Every failure removes the part and returns error 9080 with the reason. copyPlainFile sends files
 * that are not databases along the same part-then-replace path. The destination handle is closed
 * by its destructor when the try block ends, before install runs.
 */
#include "ConsistentCopy.h"

#include "CrashPoint.h"
#include "DbConnection.h"
#include "DbError.h"
#include "OwnerOnlyFiles.h"
#include "WorkFile.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace
{

QString partPath(const QString &target)
{
    return WorkFile::unique(target, QStringLiteral("part"));
}

// Puts a finished part file in the target's place with one rename.
MaintenanceResult install(const QString &part, const QString &target)
{
    QString why;
    // When the replace fails, the part is removed, so neither a stray part nor a changed target is
    // left.
    if (!WorkFile::replace(part, target, &why)) {
        WorkFile::remove(part);
        return MaintenanceResult::failure(
            ConsistentCopy::CopyFailed, QStringLiteral("cannot write ") + target + ": " + why);
    }
    return MaintenanceResult::success(target);
}

class Destination
{
public:
    // sqlite3_close accepts a null handle, so a Destination whose open never ran closes nothing.
    ~Destination() { sqlite3_close(m_db); }

    QString open(const QString &path, const QString &password)
    {
        const QByteArray file = QFile::encodeName(path);
        // sqlite3_open_v2 can return a handle even when it fails. error() then reads that handle's
        // message, and the destructor still closes it.
        if (sqlite3_open_v2(
                file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            return error();
        const QByteArray key = password.toUtf8();
        // The key is set before any page is written, so the copy is encrypted with the password
        // the source was opened with.
        if (sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
            return error();
        return QString();
    }

    QString copyFrom(sqlite3 *source)
    {
        sqlite3_backup *backup = sqlite3_backup_init(m_db, "main", source, "main");
        if (!backup)
            return error();
        // A page count of -1 copies every remaining page in one step. Finish must run even after a
        // failed step to free the backup object, so both results are checked together.
        const int stepped = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK)
            return error();
        return QString();
    }

private:
    QString error() const
    {
        // A null handle means open could not allocate a connection at all.
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    }

    sqlite3 *m_db = nullptr;
};

} // namespace

MaintenanceResult ConsistentCopy::copy(
    const QString &sourcePath, const QString &password, const QString &targetPath)
{
    const QString part = partPath(targetPath);
    QString problem;
    try {
        DbConnection source;
        source.open(sourcePath, password, false, true, false);
        Destination destination;
        problem = destination.open(part, password);
        if (problem.isEmpty())
            problem = destination.copyFrom(source.handle());
        if (problem.isEmpty())
            OwnerOnlyFiles::keepPermissions(sourcePath, part);
    } catch (const DbError &error) {
        problem = error.description();
    }
    if (!problem.isEmpty()) {
        WorkFile::remove(part);
        return MaintenanceResult::failure(CopyFailed, problem);
    }
    return install(part, targetPath);
}

MaintenanceResult ConsistentCopy::copyPlainFile(
    const QString &sourcePath, const QString &targetPath)
{
    const QString part = partPath(targetPath);
    QFile source(sourcePath);
    // This step lets the crash test kill the process before any part file exists.
    CrashPoint::step();
    // QFile::copy never overwrites an existing file; the target is overwritten only by install's
    // replace.
    if (!source.copy(part)) {
        WorkFile::remove(part);
        return MaintenanceResult::failure(CopyFailed, source.errorString());
    }
    return install(part, targetPath);
}
