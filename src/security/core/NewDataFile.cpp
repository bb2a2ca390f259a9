/*
 * Builds a new data file in a fixed order: the folder, then a temporary administrator with a
 * hashed password, then DataFile::create with the default database password.
 */
#include "NewDataFile.h"

#include "DataFile.h"
#include "Messages.h"
#include "OwnerOnlyFiles.h"
#include "PasswordHash.h"
#include "SecurityDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

QString NewDataFile::defaultPath()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(home).filePath(AppTitle() + QStringLiteral("/calidora.mdb"));
}

void NewDataFile::create(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!OwnerOnlyFiles::makeFolder(folder))
        throw std::runtime_error(("cannot make the folder " + folder).toStdString());
    FirstUser user;
    user.userName = SecurityDefaults::temporaryUserName();
    user.passwordHash = PasswordHash::hash(SecurityDefaults::temporaryPassword());
    // An empty hash means hashing failed, and the throw comes before DataFile::create, so no file
    // is written with an administrator who cannot log in.
    if (user.passwordHash.isEmpty())
        throw std::runtime_error("cannot hash the temporary administrator's password");
    DataFile::create(path, SecurityDefaults::defaultDatabasePassword(), user);
}
