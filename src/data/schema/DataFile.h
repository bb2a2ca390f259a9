#pragma once

#include "Schema.h"

#include <QString>
#include <functional>

class Database;

// A data file and the INI file beside it, which holds the encoded database password
// (section named after the application title, key "Summary Info").
class DataFile
{
public:
    static QString defaultPassword() { return QStringLiteral("velvet"); }

    // Makes a new data file with the whole schema (then fill, when given, adds to it) and
    // writes its INI file. The file is built under a hidden work name and takes its own name
    // only when complete, so a kill never leaves a half-made file. Nothing is left behind when
    // it fails: DbError from the engine (3204 when the file exists), or std::runtime_error
    // when the INI file cannot be written.
    static void create(const QString &path, const QString &databasePassword,
        const FirstUser &firstUser, const std::function<void(Database &)> &fill = {});

    // The INI file of a data file: its name less the last 4 characters, then ".ini".
    static QString iniPathFor(const QString &dataFilePath);
    // Stores the database password, encoded; false when the INI file cannot be written.
    static bool writePassword(
        const QString &iniPath, const QString &password, QString *error = nullptr);
    // The database password stored in an INI file; empty when missing or unreadable.
    static QString readPassword(const QString &iniPath);
    // True when the INI file holds a database password that cannot be decoded (damaged or
    // written by hand): it must not be replaced by another password without asking.
    static bool passwordUnreadable(const QString &iniPath);
};
