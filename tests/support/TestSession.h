#pragma once

#include "TestSettings.h"
#include "DataFile.h"
#include "Database.h"

// The settings of a run working on a new data file "calidora.mdb" in the data folder, with
// scripted UI services.
struct DataFileSession : TestSettings {
    QString password = QStringLiteral("sess10n-pw");

    DataFileSession()
    {
        FirstUser user;
        user.passwordHash = QStringLiteral("$argon2id$test");
        DataFile::create(dataPath(), password, user);
        start();
        app->setDataFile(QStringLiteral("calidora.mdb"));
    }

    QString dataPath() const { return dataFolder() + QStringLiteral("/calidora.mdb"); }
    QString backups() const { return dataFolder() + QStringLiteral("/Backups"); }

    qint64 items(const QString &path) const
    {
        Database db;
        db.open(path, password);
        return db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toLongLong();
    }
    void addItem(int no) const
    {
        Database db;
        db.open(dataPath(), password);
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No]) VALUES (?)"), { no });
    }
};
