/*
 * Changes the data file's password with DatabasePasswordChange while the file is held exclusively,
 * then reopens the run's database shared with the new password. On failure it reopens that
 * database with its former password and rethrows.
 */
#include "DataFilePassword.h"

#include "Database.h"
#include "DatabasePasswordChange.h"
#include "DbError.h"
#include "cApp.h"

void DataFilePassword::change(Database *openDatabase, const QString &path,
    const QString &oldPassword, const QString &newPassword)
{
    if (!openDatabase) {
        Database db;
        db.open(path, oldPassword, true);
        rekey(db, oldPassword, newPassword);
        return;
    }
    // The password the run's database is open with now, read from its connect string, so that it
    // can be reopened exclusively and restored after a failure.
    const QString current = Database::passwordFromConnect(App().dbPassWord());
    openDatabase->close();
    try {
        openDatabase->open(path, current, true);
        rekey(*openDatabase, oldPassword, newPassword);
    } catch (...) {
        if (openDatabase->isOpen())
            openDatabase->close();
        openDatabase->open(path, current);
        throw;
    }
    openDatabase->close();
    openDatabase->open(path, newPassword);
}

void DataFilePassword::rekey(
    Database &exclusiveDb, const QString &oldPassword, const QString &newPassword)
{
    const MaintenanceResult result = DatabasePasswordChange::change(
        exclusiveDb, App().IniFileName(), oldPassword, newPassword);
    // A failed result becomes a DbError carrying the result's error and detail, so change reopens
    // the database with its old password.
    if (!result.ok())
        throw DbError(result.error, result.detail);
    // The INI file holds the new password; the settings of the run take it too.
    App().setDatabasePassword(newPassword);
}
