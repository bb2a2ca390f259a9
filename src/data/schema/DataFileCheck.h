#pragma once

#include <QString>
#include <QStringList>

// The health of a data file: whether it opens with the password, its format (the marking
// query and user_version), SQLite's integrity and foreign-key checks, and the row counts.
struct DataFileReport {
    bool ok = true;
    QStringList lines; // what was found, one fact a line
    QStringList problems; // what is wrong; empty when ok
};

class DataFileCheck
{
public:
    static DataFileReport run(const QString &path, const QString &password);
};
