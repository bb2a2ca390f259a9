#pragma once

#include <QString>

// The outcome of a data-file operation: 0, or the number of the message or engine error
// that tells what went wrong, with the system's detail.
struct MaintenanceResult {
    long error = 0;
    QString detail;
    QString path; // the file the operation made, when it made one

    bool ok() const { return error == 0; }
    static MaintenanceResult success(const QString &path = QString()) { return { 0, {}, path }; }
    static MaintenanceResult failure(long error, const QString &detail)
    {
        return { error, detail, {} };
    }
};
