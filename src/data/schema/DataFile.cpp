#include "DataFile.h"

#include "Database.h"
#include "IniFile.h"
#include "Messages.h"
#include "Passwords.h"

#include <QFile>
#include <stdexcept>

namespace
{

const QString kPasswordKey = QStringLiteral("Summary Info");

} // namespace

void DataFile::create(
    const QString &path, const QString &databasePassword, const FirstUser &firstUser)
{
    const QString iniPath = iniPathFor(path);
    const bool iniExisted = QFile::exists(iniPath);
    {
        Database db;
        db.create(path, databasePassword);
        try {
            Schema::create(db, firstUser);
        } catch (...) {
            db.close();
            QFile::remove(path);
            throw;
        }
        db.close();
    }
    QString error;
    if (!writePassword(iniPath, databasePassword, &error)) {
        QFile::remove(path);
        if (!iniExisted)
            QFile::remove(iniPath);
        throw std::runtime_error(("cannot write " + iniPath + ": " + error).toStdString());
    }
}

QString DataFile::iniPathFor(const QString &dataFilePath)
{
    return dataFilePath.left(dataFilePath.size() - 4) + QStringLiteral(".ini");
}

bool DataFile::writePassword(const QString &iniPath, const QString &password, QString *error)
{
    const QString encoded = EncodePassword(password);
    IniFile ini(iniPath);
    if (encoded.isEmpty() && !password.isEmpty()) {
        if (error)
            *error = QStringLiteral("the password holds characters that cannot be stored");
        return false;
    }
    if (ini.write(AppTitle(), kPasswordKey, encoded))
        return true;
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
    return stored && !stored->isEmpty() && DecodePassword(*stored).isEmpty();
}
