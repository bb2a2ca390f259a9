#pragma once

#include <QString>

class Database;

// Changes the password of the data file of the run, keeps its INI file and the settings of the
// run in step.
//
// With the database of the run open, the same database object is closed, reopened
// exclusively, given the new password and reopened shared (its record sets must be opened
// again). Without one (the log-in lost its INI file and has no database yet) the file is
// opened exclusively with the old password the user typed. In both cases the old password
// must be the file's password (3031 otherwise). Failures are thrown as DbError with the
// engine's number (or 9034 when the INI file cannot be written, the file keeping its old
// password), the database of the run open again as before.
class DataFilePassword
{
public:
    static void change(Database *openDatabase, const QString &path, const QString &oldPassword,
        const QString &newPassword);

private:
    static void rekey(
        Database &exclusiveDb, const QString &oldPassword, const QString &newPassword);
};
