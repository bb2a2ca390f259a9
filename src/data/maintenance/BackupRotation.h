#pragma once

#include "MaintenanceResult.h"

#include <QString>

// The numbered backups of one data file in the Backups folder: B(1).bak the newest up to
// B(k).bak, B being the data file's name less its last 4 characters.
//
// Only files named exactly B(n).bak count; c is the highest number present (the count of
// backups when nothing is missing). Before a new B(1).bak is written: when c >= k, B(c) down
// to B(k) are deleted and c becomes k - 1; then B(n) becomes B(n+1) for n = c down to 1.
// So at most k copies remain; with k = 0 only the new B(1).bak does.
class BackupRotation
{
public:
    BackupRotation(const QString &backupFolder, const QString &dataFileName, int keep);

    // The folder of a data file's backups: its folder + "/Backups".
    static QString folderFor(const QString &dataFilePath);

    QString path(int number) const;
    int highestNumber() const;
    // Makes room for a new B(1).bak. Errors: 9080 with the file that could not be moved.
    MaintenanceResult rotate() const;

private:
    QString m_folder;
    QString m_base;
    int m_keep;
};
