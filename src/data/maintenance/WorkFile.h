#pragma once

#include <QString>
#include <QStringList>

// The program's own work files beside a file it rewrites: hidden (".<name>~<kind>-<random>"),
// in the same folder, so that one rename puts a finished work file in place atomically, and
// unique, so that no file of the user's is ever taken for one, overwritten or deleted.
class WorkFile
{
public:
    // A name for a new work file of forPath that no file has now.
    static QString unique(const QString &forPath, const QString &kind);
    // The work files of that kind left beside forPath, by an earlier run that was killed.
    static QStringList leftOver(const QString &forPath, const QString &kind);
    // Removes a data work file and the journal SQLite may have left beside it.
    static void remove(const QString &path);
    // Puts source in target's place with one atomic rename, replacing target if it exists.
    static bool replace(const QString &source, const QString &target, QString *error);
    // A second name for the same file (a hard link), or a plain copy where links are not
    // possible; the copy keeps the file's permissions.
    static bool keep(const QString &path, const QString &keptPath, QString *error);
};
