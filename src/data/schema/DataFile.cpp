/*
 * Creates a new data file under a work name, with its schema and an optional fill. It then stores
 * the encoded password in the INI beside it, and only after that renames the work file into place.
 * Each failure removes the work file, so the target path appears only once complete. readPassword
 * and passwordUnreadable read the same INI key back.
 */
#include "DataFile.h"

#include "CrashPoint.h"
#include "Database.h"
#include "DbError.h"
#include "IniFile.h"
#include "Messages.h"
#include "OwnerOnlyFiles.h"
#include "Passwords.h"
#include "WorkFile.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace
{

const QString kPasswordKey = QStringLiteral("Summary Info");

} // namespace

namespace
{

// The new file under its work name, complete and closed.
void build(const QString &work, const QString &password, const FirstUser &firstUser,
    const std::function<void(Database &)> &fill)
{
    Database db;
    db.create(work, password);
    try {
        CrashPoint::step();
        Schema::create(db, firstUser);
        if (fill)
            fill(db);
    } catch (...) {
        // The database is closed before the work file is removed.
        db.close();
        WorkFile::remove(work);
        throw;
    }
    db.close();
}

} // namespace

void DataFile::create(const QString &path, const QString &databasePassword,
    const FirstUser &firstUser, const std::function<void(Database &)> &fill)
{
    // An existing file is refused here and again by the rename below.
    if (QFileInfo::exists(path))
        throw DbError::of(DbError::AlreadyExists, path);
    const QString work = WorkFile::unique(path, QStringLiteral("create"));
    build(work, databasePassword, firstUser, fill);
    CrashPoint::step();
    const QString iniPath = iniPathFor(path);
    const bool iniExisted = QFile::exists(iniPath);
    QString error;
    if (!writePassword(iniPath, databasePassword, &error)) {
        WorkFile::remove(work);
        // An INI this call created is removed; one that existed before is kept.
        if (!iniExisted)
            QFile::remove(iniPath);
        throw std::runtime_error(("cannot write " + iniPath + ": " + error).toStdString());
    }
    CrashPoint::step();
    // A plain rename refuses to replace a file that appeared meanwhile.
    if (!QFile::rename(work, path)) {
        WorkFile::remove(work);
        throw DbError::of(DbError::AlreadyExists, path);
    }
}

QString DataFile::iniPathFor(const QString &dataFilePath)
{
    // The last four characters are taken as the extension: cal.mdb gives cal.ini.
    return dataFilePath.left(dataFilePath.size() - 4) + QStringLiteral(".ini");
}

bool DataFile::writePassword(const QString &iniPath, const QString &password, QString *error)
{
    const QString encoded = EncodePassword(password);
    IniFile ini(iniPath);
    // An empty encoding of a non-empty password means the password could not be encoded.
    if (encoded.isEmpty() && !password.isEmpty()) {
        if (error)
            *error = QStringLiteral("the password holds characters that cannot be stored");
        return false;
    }
    // Checked before writing, so only an INI that this write creates is restricted to its owner.
    const bool fresh = !QFileInfo::exists(iniPath);
    if (ini.write(AppTitle(), kPasswordKey, encoded)) {
        // The INI file is the key to the data file.
        if (fresh)
            OwnerOnlyFiles::restrict(iniPath);
        return true;
    }
    if (error)
        *error = ini.errorString();
    return false;
}

QString DataFile::readPassword(const QString &iniPath)
{
    return DecodePassword(IniFile(iniPath).read(AppTitle(), kPasswordKey, QString()));
}

bool DataFile::passwordUnreadable(const QString &iniPath)
{
    const std::optional<QString> stored = IniFile(iniPath).find(AppTitle(), kPasswordKey);
    // An absent or empty value does not count as unreadable; a stored value does when it decodes
    // to nothing.
    return stored && !stored->isEmpty() && DecodePassword(*stored).isEmpty();
}
