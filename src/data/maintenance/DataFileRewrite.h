#pragma once

#include "MaintenanceResult.h"

#include <QString>
#include <functional>

class Database;

// Rewrites a data file as a compacted copy, with the same or a new password, without ever
// leaving the folder without a whole data file:
//   1. the copy is written to a hidden work file beside the data file and checked (it opens
//      with the new password, PRAGMA integrity_check is ok, the format version is kept);
//   2. the data file gets a second name (the old state, kept until the new one is checked);
//   3. beforeInstall runs (the password change writes the INI file there);
//   4. one atomic rename puts the copy in the data file's place;
//   5. the data file is opened with the new password; then the old state is removed.
// A failure at any step puts everything back (undoBeforeInstall undoes step 3). A kill at
// any step leaves work files that InterruptedRewrite finishes or undoes at the next start.
class DataFileRewrite
{
public:
    struct Hooks {
        std::function<MaintenanceResult()> beforeInstall;
        std::function<void()> undoBeforeInstall;
    };

    // source is the data file, opened exclusively (it stays locked to other connections
    // throughout). Errors: the engine's number, 9080 when a file cannot be written or renamed,
    // or the error of beforeInstall.
    static MaintenanceResult run(Database &source, const QString &newPassword, const Hooks &hooks);

    // Whether a data file opens with the password and passes PRAGMA integrity_check; the
    // reason it does not in *problem.
    static bool sound(const QString &path, const QString &password, QString *problem = nullptr);
};
