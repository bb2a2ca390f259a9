#pragma once

#include "Clock.h"
#include "Database.h"
#include "IniFile.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "ScriptedUiServices.h"
#include "UserAccounts.h"
#include "cApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A run's settings over a temporary data folder and per-user store, scripted UI services, and
// helpers to lay down a real (encrypted) data file with its INI file.
class SecurityFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedUiServices ui;
    std::unique_ptr<cApp> app;
    cApp *previous = nullptr;

    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
        previous = SetApp(nullptr);
        app = std::make_unique<cApp>(dataFolder(), dir.path() + QStringLiteral("/user.ini"));
        SetApp(app.get());
        app->setDataPath(dataFolder());
        app->setDataFile(QStringLiteral("calidora.mdb"));
        app->setInstallationDate(QDate(2020, 1, 1));
    }
    void TearDown() override
    {
        SetApp(previous);
        Clock::reset();
    }

    QString dataFolder() const { return dir.path() + QStringLiteral("/data"); }
    QString dataFile() const { return App().DataPathAndFileName(); }

    // A data file of the current format with the first user (Administrator / velvet, hashed)
    // and the INI file holding the encoded database password.
    void createDataFile(
        const QString &dbPassword = QStringLiteral("velvet"), bool currentFormat = true)
    {
        Database db;
        db.create(dataFile(), dbPassword);
        FirstUser first;
        first.passwordHash = PasswordHash::hash(QStringLiteral("velvet"));
        Schema::create(db, first);
        if (!currentFormat)
            db.executeNative(QStringLiteral("DROP VIEW qryItemInOrOut"));
        db.close();
        App().setDatabasePassword(dbPassword);
    }

    std::unique_ptr<Database> openData(const QString &password = QStringLiteral("velvet"))
    {
        auto db = std::make_unique<Database>();
        db->open(dataFile(), password);
        return db;
    }

    // Adds a user whose password is stored as given (a hash, or clear text for an old row).
    static void addUser(Database &db, const QString &name, const QString &storedPassword,
        const QVariant &fullName, const QString &level)
    {
        UserRecord u;
        u.userName = name;
        u.password = storedPassword;
        u.fullName = fullName;
        u.securityLevel = level;
        UserAccounts(db).add(u);
    }

    QString logText() const
    {
        QFile f(LogFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Every text value of every table, for checks that no clear password is stored.
    static QString allText(Database &db)
    {
        QString all;
        for (const QString &table : db.tableNames()) {
            auto rs
                = db.openRecordset(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("]"),
                    RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                for (int i = 0; i < rs->fieldCount(); ++i)
                    all += rs->value(i).toString() + QLatin1Char('\n');
        }
        return all;
    }
};
