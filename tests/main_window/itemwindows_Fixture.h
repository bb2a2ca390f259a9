#pragma once

#include "Database.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "TestSession.h"

#include <QStringList>
#include <gtest/gtest.h>

// A data file with items 1 to 3 (item 2 with a memo), the main recordset on it at item 2, and
// readers of the audit trail, for the windows that edit the current item.
struct ItemWindowsFixture : ::testing::Test {
    DataFileSession session;
    Database db;
    PrimaryItems items { db };

    void SetUp() override
    {
        db.open(session.dataPath(), session.password);
        session.app->setConfirmChanges(false);
        session.app->setUserFullName(QStringLiteral("Ann Editor"));
        for (int no = 1; no <= 3; ++no)
            db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Memo) "
                                      "VALUES (?, ?, ?)"),
                { no, QStringLiteral("Item %1").arg(no),
                    no == 2 ? QVariant(QStringLiteral("Calibrate at 20 C")) : QVariant() });
        ASSERT_TRUE(items.open(QStringLiteral("Item No")));
        ASSERT_TRUE(items.findItem(2));
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    // Audit rows "Action|Table Name|Record ID|Field Name|Old Value|New Value", in order.
    QStringList audit()
    {
        QStringList rows;
        auto rs
            = db.openRecordset(QStringLiteral("SELECT * FROM [Audit Trail] ORDER BY [Audit ID]"),
                RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (const char *field :
                { "Action", "Table Name", "Record ID", "Field Name", "Old Value", "New Value" })
                row << rs->value(QString::fromLatin1(field)).toString();
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Makes every audit row fail, as a broken audit table would.
    void breakAudit()
    {
        db.executeNative(
            QStringLiteral("CREATE TRIGGER audit_refused BEFORE INSERT ON \"Audit Trail\" "
                           "BEGIN SELECT RAISE(ABORT, 'audit refused'); END;"));
    }
};
