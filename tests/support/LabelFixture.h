/*
 * LabelSession points the report folder at the source tree, pins Clock, gives app the password and
 * a company name, opens the data file and fills it with twelve demo items. It then overwrites item
 * LongItem's Description and Memo with the long texts. The destructor resets Clock.
 */
#pragma once

// A data file of demo items for the label and form tests, the program's report files, and
// one item made long: a 255-character description and a 64 KB memo.
#include "TestSession.h"

#include "Clock.h"
#include "DemoData.h"

#include <QDir>

struct LabelSession : DataFileSession {
    static constexpr long LongItem = 7;
    Database db;

    // The program's report files from the source tree.
    static void useSourceReports()
    {
        // The report folder is resources/reports below the folder named by CALIDORA_SOURCE_DIR.
        qputenv("CALIDORA_REPORTS_DIR",
            QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
                .filePath(QStringLiteral("resources/reports"))
                .toUtf8());
    }

    LabelSession()
    {
        useSourceReports();
        // Set before DemoData::fill, so options.today and the demo dates come from the pinned
        // clock.
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        app->setDatabasePassword(password);
        app->setCompanyName(QStringLiteral("O'Brien Instruments"));
        db.open(dataPath(), password);
        DemoOptions options;
        options.items = 12;
        options.today = Clock::today();
        DemoData::fill(db, options);
        // Runs after fill, so it relies on fill having made item LongItem; the WHERE clause makes
        // this a no-op otherwise.
        db.execute(QStringLiteral("UPDATE ItemMaster SET Description = ?, Memo = ? WHERE "
                                  "[Item No] = ?"),
            { longDescription(), longMemo(), qlonglong(LongItem) });
    }
    ~LabelSession() { Clock::reset(); }

    static QString longDescription()
    {
        QString text = QStringLiteral("Digital pressure calibrator with hand pump, "
                                      "thermocouple module and carrying case ");
        // The loop can overshoot 255 characters; left(255) then cuts the text to exactly 255.
        while (text.size() < 255)
            text += QStringLiteral("spare seal kit ");
        return text.left(255);
    }
    static QString longMemo()
    {
        QString text;
        // Numbered lines ending in CRLF are appended until the text reaches 65536 characters, then
        // left() cuts it to exactly that, usually in the middle of the last line.
        for (int line = 1; text.size() < 64 * 1024; ++line)
            text += QStringLiteral("Memo line %1: checked against the reference standard, "
                                   "readings within tolerance.\r\n")
                        .arg(line);
        return text.left(64 * 1024);
    }
    QString itemText(long itemNo, const QString &field)
    {
        // field is placed inside the square brackets of the SQL text, so it must be a column name
        // of ItemMaster; the value comes back as a string.
        return db
            .scalar(QStringLiteral("SELECT [%1] FROM ItemMaster WHERE [Item No] = ?").arg(field),
                { qlonglong(itemNo) })
            .toString();
    }
};
