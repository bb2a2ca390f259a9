/*
 * Rekeys the data file under an exclusive open and writes the encoded new password to the INI
 * file, undoing the rekey when that write fails. change then reopens the run's database shared
 * with the password the file ends up holding.
 */
#include "DatabasePasswordChange.h"

#include "Database.h"
#include "DbError.h"
#include "IniFile.h"
#include "Messages.h"
#include "Passwords.h"
#include "cApp.h"

void DatabasePasswordChange::change(Database *openDatabase, const QString &path,
    const QString &oldPassword, const QString &newPassword)
{
    if (!openDatabase) {
        Database db;
        db.open(path, oldPassword, true);
        rekey(db, oldPassword, newPassword);
        return;
    }
    const QString current = Database::passwordFromConnect(App().dbPassWord());
    openDatabase->close();
    // reopenWith stays the current password unless rekey returns, so the last reopen always
    // matches what the file holds.
    QString reopenWith = current;
    try {
        openDatabase->open(path, current, true);
        rekey(*openDatabase, oldPassword, newPassword);
        reopenWith = newPassword;
    } catch (...) {
        if (openDatabase->isOpen())
            openDatabase->close();
        openDatabase->open(path, current);
        throw;
    }
    openDatabase->close();
    openDatabase->open(path, reopenWith);
}

void DatabasePasswordChange::rekey(
    Database &db, const QString &oldPassword, const QString &newPassword)
{
    db.newPassword(oldPassword, newPassword);
    if (!writeIni(newPassword)) {
        // Putting the old password back keeps the file openable with the password its INI file
        // still holds.
        db.newPassword(newPassword, oldPassword);
        throw DbError(DbError::ReadOnly,
            QStringLiteral("The password could not be written to ") + App().IniFileName());
    }
}

bool DatabasePasswordChange::writeIni(const QString &password)
{
    const QString encoded = EncodePassword(password);
    // An empty encoding counts as a failed write, so the rekey is undone rather than an empty
    // value being stored.
    if (encoded.isEmpty())
        return false;
    IniFile ini(App().IniFileName());
    if (!ini.write(AppTitle(), QStringLiteral("Summary Info"), encoded))
        return false;
    // Keep the settings of the run in step (the same encoded form is written again).
    App().setDatabasePassword(password);
    return true;
}
