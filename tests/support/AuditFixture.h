/*
 * Gives each audit test a fresh data file reached through db, runs start() from TestSettings, sets
 * the user's full name and pins Clock to a fixed time, which the destructor resets so later tests
 * see the real clock. Helpers insert ItemMaster and History rows and count query results.
 */
#pragma once

#include "TestSettings.h"
#include "AuditTrail.h"
#include "Clock.h"
#include "Messages.h"
#include "TestDataFile.h"

// A new data file with settings, scripted UI services, a logged-in user's name and a fixed
// clock.
struct AuditFixture : TestSettings {
    TestDataFile file;
    // Bound to the database held by file, which works only because file is declared above db and
    // so is built first.
    Database &db;

    AuditFixture()
        : db(*file.db)
    {
        start();
        app->setUserFullName(QStringLiteral("Ann Auditor"));
        Clock::set(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    }
    ~AuditFixture() { Clock::reset(); }

    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toLongLong();
    }
    void addItem(qint64 no, const QString &description = QStringLiteral("Caliper"))
    {
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
            { no, description });
    }
    qint64 addHistory(qint64 no, const QDate &due, const QVariant &comment = {})
    {
        db.execute(
            QStringLiteral("INSERT INTO History ([Item No], [Date Due], Comment) VALUES (?, ?, ?)"),
            { no, due, comment });
        // Answers the ID the database gave the History row just inserted.
        return db.lastInsertId();
    }
};
