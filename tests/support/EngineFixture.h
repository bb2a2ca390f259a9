/*
 * Each test gets its own QTemporaryDir and an encrypted database created there by SetUp with a
 * fixed password. A test may then call makeSchema to build tables and views in the engine's native
 * SQL. errorOf turns a thrown DbError into its number so tests can compare error codes.
 */
#pragma once

#include "Database.h"
#include "DbError.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A fresh encrypted data file in a temporary folder, opened, with a small schema when asked.
class EngineFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Valid only because dir is declared above path and is built first.
    QString path = dir.filePath(QStringLiteral("calidora.mdb"));
    QString password = QStringLiteral("s3cret pass");
    Database db;

    // Runs before every test body, so db is already open when the test starts.
    void SetUp() override { db.create(path, password); }

    // Items with a history, lookups related with cascading updates, a counter table.
    void makeSchema()
    {
        // Status is keyed with COLLATE NOCASE, so 'active' and 'Active' are the same key. Its ON
        // UPDATE CASCADE carries a renamed status into ItemMaster, and the one on Part Of carries
        // a renumbered item to its child items.
        db.executeNative(QStringLiteral(R"(
CREATE TABLE "Status" ("Status" TEXT(20) PRIMARY KEY COLLATE NOCASE);
CREATE TABLE "ItemMaster" (
  "Item No" LONG PRIMARY KEY,
  "Description" TEXT(255) NOT NULL,
  "Status" TEXT(20) REFERENCES "Status"("Status") ON UPDATE CASCADE,
  "Action Interval" LONG,
  "Date Acquired" DATE,
  "Acquisition Cost" CURRENCY,
  "Time Required" DOUBLE,
  "Memo" MEMO,
  "Part Of" LONG REFERENCES "ItemMaster"("Item No") ON UPDATE CASCADE,
  "User Field 1" TEXT(100));
CREATE INDEX "ItemMaster_Description" ON "ItemMaster"("Description");
CREATE TABLE "History" (
  "Item No" LONG NOT NULL REFERENCES "ItemMaster"("Item No") ON UPDATE CASCADE,
  "Date Due" DATE,
  "Date Done" DATE,
  "Pass" TEXT,
  "Comment" TEXT(255),
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT);
CREATE INDEX "History_Item" ON "History"("Item No");
CREATE TABLE "Audit Trail" ("Audit ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Action" TEXT(6),
  "Time Stamp" DATETIME, "Flag" YESNO, "Blob" BLOB);
CREATE VIEW "qryItems" AS SELECT * FROM "ItemMaster";
CREATE VIEW "qryPastDue" AS SELECT History."Item No", Max(History."Date Due") AS "Date Due"
  FROM ItemMaster INNER JOIN History ON ItemMaster."Item No" = History."Item No"
  GROUP BY History."Item No" HAVING Max(History."Date Due") IS NOT NULL;
CREATE VIEW "qryUserFields" AS SELECT "Item No", "User Field 1" FROM "ItemMaster";
INSERT INTO "Status" VALUES ('Active'), ('Inactive');
)"));
    }

    // Runs f and answers the DbError number it raised (0 when none).
    static long errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const DbError &e) {
            return e.number();
        }
        // Reached only when f returns normally; exceptions other than DbError pass through
        // uncaught.
        return 0;
    }
};
