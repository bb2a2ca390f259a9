/*
 * Opens the data file at DataFileSession's path with its password, sets a user name and pins Clock
 * to today() at ten o'clock; the destructor resets Clock. Helpers insert items, History rows,
 * holidays and contract agencies through bound parameters and count rows. audit() reads the audit
 * trail back as strings for direct comparison, and breakAudit makes every later audit write fail.
 */
#pragma once

#include "TestSession.h"
#include "Clock.h"
#include "Database.h"

#include <QDate>
#include <QDateTime>

// A new data file opened as the program opens it, a logged-in user and a fixed today
// (Wednesday 18 March 2026).
struct ItemsFixture : DataFileSession {
    Database db;
    // Static, so tests can compare against the same date the pinned clock reports.
    static QDate today() { return QDate(2026, 3, 18); }

    ItemsFixture()
    {
        db.open(dataPath(), password);
        app->setUserFullName(QStringLiteral("Pat Tester"));
        Clock::set(QDateTime(today(), QTime(10, 0)));
    }
    ~ItemsFixture() { Clock::reset(); }

    // The description is built from the number, so item(5) stores "Torque wrench 5" with status
    // Active and interval 30.
    void item(int no, const QString &status = QStringLiteral("Active"), int interval = 30)
    {
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], [Description], [Status], "
                                  "[Action Interval]) VALUES (?, ?, ?, ?)"),
            { no, QStringLiteral("Torque wrench %1").arg(no), status, interval });
    }
    // A History row; null dates for empty ones. Answers its ID.
    qint64 row(int itemNo, const QDate &due, const QDate &done = {}, const QDate &out = {},
        const QDate &back = {}, const QString &comment = {})
    {
        // A default QDate is invalid and becomes a null QVariant, so the column stores NULL
        // instead of an invalid date.
        auto date = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
        // An empty comment is also stored as NULL rather than as an empty string.
        db.execute(
            QStringLiteral("INSERT INTO History ([Item No], [Date Due], [Date Done], [Date Out], "
                           "[Date Back], [Comment]) VALUES (?, ?, ?, ?, ?, ?)"),
            { itemNo, date(due), date(done), date(out), date(back),
                comment.isEmpty() ? QVariant() : QVariant(comment) });
        return db.lastInsertId();
    }
    void holiday(const QString &name, const QDate &date)
    {
        db.execute(QStringLiteral("INSERT INTO Holiday ([Holiday], [Date]) VALUES (?, ?)"),
            { name, date });
    }
    void agency(const QString &name)
    {
        db.execute(QStringLiteral("INSERT INTO [Contract Agency] ([Contract Agency]) VALUES (?)"),
            { name });
    }
    long count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toLongLong();
    }
    long historyRows(int itemNo)
    {
        return count(
            QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ?"), { itemNo });
    }
    // Audit rows "Action|Field Name|Old Value|New Value" in the order written.
    QStringList audit()
    {
        QStringList rows;
        auto rs
            = db.openRecordset(QStringLiteral("SELECT * FROM [Audit Trail] ORDER BY [Audit ID]"),
                RecordsetType::Snapshot);
        // Each row becomes, for example, "Action|Field|old|new"; a null value becomes an empty
        // string between its bars.
        for (; !rs->eof(); rs->moveNext())
            rows << QStringList { rs->value(QStringLiteral("Action")).toString(),
                rs->value(QStringLiteral("Field Name")).toString(),
                rs->value(QStringLiteral("Old Value")).toString(),
                rs->value(QStringLiteral("New Value")).toString() }
                        .join(QLatin1Char('|'));
        return rows;
    }
    // Makes every audit row fail, as a broken audit table would.
    void breakAudit()
    {
        // RAISE(ABORT) cancels each insert into Audit Trail, so any change that tries to write an
        // audit row gets an error from that insert.
        db.executeNative(
            QStringLiteral("CREATE TRIGGER audit_refused BEFORE INSERT ON \"Audit Trail\" "
                           "BEGIN SELECT RAISE(ABORT, 'audit refused'); END;"));
    }
};
