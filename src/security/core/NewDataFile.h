#pragma once

#include <QString>

// A new, empty data file as the program lays it down for a newcomer or for File > New: the
// whole schema with its intrinsic rows, the temporary administrator of a first start (its
// password hashed) and the INI file holding the default database password.
class NewDataFile
{
public:
    // Where a data file is proposed when there is none: "calidora.mdb" in the program's folder
    // of the user's data folder (XDG data home on Linux).
    static QString defaultPath();
    // Creates the file and its folder. Nothing is left behind on failure: DbError (3204 when
    // the file exists) or std::runtime_error.
    static void create(const QString &path);
};
