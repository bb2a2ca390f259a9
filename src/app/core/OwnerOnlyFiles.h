#pragma once

#include <QString>

// Files the program makes hold the data, its key (the INI file) or what was read from them
// (backups, the log, exported reports): they are made readable and writable by their owner
// only, folders usable by the owner only. A copy keeps the permissions of its original.
class OwnerOnlyFiles
{
public:
    // From now on this process makes new files for the owner only (the process's file
    // creation mask, where the system has one). Called first thing by each program.
    static void restrictNewFiles();
    // Makes an existing file the owner's only.
    static bool restrict(const QString &path);
    // Makes the folder and any missing parents; those it makes are the owner's only.
    static bool makeFolder(const QString &path);
    // Gives target the permissions of source.
    static bool keepPermissions(const QString &source, const QString &target);
};
