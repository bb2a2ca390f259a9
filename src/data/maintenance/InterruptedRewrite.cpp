/*
 * Recovers a data file after a rewrite was cut off, using the hidden "new" and "old" work files
 * that WorkFile lists beside it. recover does nothing when there are no work files or when another
 * connection holds the file exclusively. Otherwise it checks with DataFileRewrite::sound, in turn,
 * the data file, then the kept old copies, then the fresh copies, and renames the first sound work
 * file over the data file. Work files of both kinds are deleted only when the outcome is not
 * Nothing, so a failed attempt leaves them for a later run.
 */
#include "InterruptedRewrite.h"

#include "DataFileRewrite.h"
#include "Database.h"
#include "DbError.h"
#include "WorkFile.h"

#include <QFileInfo>

namespace
{

using Outcome = InterruptedRewrite::Outcome;

// The first of the files that opens with the password and is sound.
QString firstSound(const QStringList &files, const QString &password)
{
    // Files are tried in the order the folder listing gave them; an empty QString means none was
    // sound.
    for (const QString &file : files) {
        if (DataFileRewrite::sound(file, password))
            return file;
    }
    return QString();
}

void removeAll(const QStringList &files)
{
    for (const QString &file : files)
        WorkFile::remove(file);
}

// Whether another connection holds the data file (a rewrite in progress elsewhere).
bool heldElsewhere(const QString &path, const QString &password)
{
    try {
        Database probe;
        probe.open(path, password, true);
    } catch (const DbError &error) {
        // Any other open failure counts as not held, so recovery goes on.
        return error.number() == DbError::OpenedExclusively;
    }
    return false;
}

Outcome putInPlace(const QString &file, const QString &path)
{
    return WorkFile::replace(file, path, nullptr) ? Outcome::Finished : Outcome::Nothing;
}

} // namespace

InterruptedRewrite::Outcome InterruptedRewrite::recover(
    const QString &dataFilePath, const QString &password)
{
    const QStringList fresh = WorkFile::leftOver(dataFilePath, QStringLiteral("new"));
    const QStringList kept = WorkFile::leftOver(dataFilePath, QStringLiteral("old"));
    if (fresh.isEmpty() && kept.isEmpty())
        return Outcome::Nothing;
    // A missing data file skips the probe and falls through to the work files.
    if (QFileInfo::exists(dataFilePath) && heldElsewhere(dataFilePath, password))
        return Outcome::Nothing;
    Outcome outcome = Outcome::Nothing;
    if (DataFileRewrite::sound(dataFilePath, password)) {
        // A copy still waiting means the rename never happened.
        outcome = fresh.isEmpty() ? Outcome::Finished : Outcome::Undone;
    } else if (const QString old = firstSound(kept, password); !old.isEmpty()) {
        if (putInPlace(old, dataFilePath) == Outcome::Finished)
            outcome = Outcome::Undone;
    } else if (const QString copy = firstSound(fresh, password); !copy.isEmpty()) {
        outcome = putInPlace(copy, dataFilePath);
    }
    if (outcome != Outcome::Nothing) {
        // The lists are read again because putInPlace has already renamed one of the earlier
        // entries away.
        removeAll(WorkFile::leftOver(dataFilePath, QStringLiteral("new")));
        removeAll(WorkFile::leftOver(dataFilePath, QStringLiteral("old")));
    }
    return outcome;
}
