#pragma once

#include <QString>

class Database;

// Changes the password of the data file of the run and keeps its INI file in step.
//
// With the database of the run open, the same database object is closed, reopened
// exclusively, given the new password and reopened shared (its record sets must be opened
// again). Without one (the log-in lost its INI file and has no database yet) the file is
// opened exclusively with the old password the user typed. In both cases the old password
// must be the file's password (3031 otherwise). The encoded new password is written under
// "Summary Info" of the INI file; when that write fails the old password is put back, so the
// file never holds a password that its INI file does not know. Engine errors (DbError) reach
// the caller, with the database of the run open again as before.
class DatabasePasswordChange
{
public:
    static void change(Database *openDatabase, const QString &path, const QString &oldPassword,
        const QString &newPassword);

private:
    static void rekey(Database &db, const QString &oldPassword, const QString &newPassword);
    static bool writeIni(const QString &password);
};
