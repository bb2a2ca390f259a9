/*
 * Covers LookupTables: reading a field's values, adding values, and deleting or renaming them,
 * including protected values and values in use. Each test builds its own AuditFixture, so the
 * tables and the Audit Trail start the same every time. errorOf turns a thrown DbError into its
 * number, so a refusal is checked as a plain value. Most tests end by checking that f.ui.shown()
 * is empty, which means the operations report only through exceptions and never through the UI.
 */
#include "DbError.h"
#include "LookupTables.h"
#include "AuditFixture.h"

#include <gtest/gtest.h>

namespace
{

qint64 values(AuditFixture &f, const QString &table)
{
    // The table name is wrapped in brackets so that names with blanks, such as Item Type, still
    // work.
    return f.count(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table));
}

// The number of the DbError an operation throws; 0 when it throws none.
long errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const DbError &e) {
        return e.number();
    }
    // Only DbError is caught, so any other exception escapes and fails the test.
    return 0;
}

} // namespace

TEST(LookupTables, ValuesReadAFieldInTableOrder)
{
    AuditFixture f;
    EXPECT_EQ(LookupTables::values(f.db, "Status").first(), "Active");
    f.db.execute("INSERT INTO Custodian (Custodian, EmailAddress) VALUES ('Zed', 'z@x.org')");
    f.db.execute("INSERT INTO Custodian (Custodian, EmailAddress) VALUES ('Amy', 'a@x.org')");
    // Column 1 selects EmailAddress. The values come back in insertion order (Zed, then Amy), not
    // sorted.
    EXPECT_EQ(LookupTables::values(f.db, "Custodian", 1), (QStringList { "z@x.org", "a@x.org" }));
    EXPECT_EQ(errorOf([&] { LookupTables::values(f.db, "No Such Table"); }), DbError::NoSuchObject);
    EXPECT_TRUE(f.ui.shown().isEmpty());
}

TEST(LookupTables, AddingAnExistingValueThrowsAndAddsNothing)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Category (Category) VALUES ('Torque')");
    // The duplicate is refused before anything is written: the table keeps 1 row and no audit row
    // appears. The valid add that follows writes exactly one 'Add' row.
    EXPECT_EQ(errorOf([&] { LookupTables::addValue(f.db, "Category", "Torque"); }),
        DbError::DuplicateKey);
    EXPECT_EQ(values(f, "Category"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
    LookupTables::addValue(f.db, "Category", "Mass");
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Add'"), 1);
    EXPECT_TRUE(f.ui.shown().isEmpty());
}

TEST(LookupTables, ProtectedValuesAreRefusedWithTheirText)
{
    AuditFixture f;
    struct Case {
        QString table;
        QString value;
        long message;
        QString text;
    };
    const QList<Case> cases = {
        { "Status", "Active", 9037, "The 'Active' value cannot be deleted." },
        { "Item Type", "Cal Not Req", 9038, "The 'Cal Not Req' entry cannot be deleted." },
        { "Metrology Discipline", "Mass", 9132,
            "Mass cannot be deleted because it is a recognized metrology discipline." },
        { "Standard Type", "Primary", 9021,
            "Primary cannot be deleted because it is a defined standard type." },
    };
    for (const Case &c : cases) {
        const qint64 before = values(f, c.table);
        // The verb "deleted" is passed in, and the expected texts show it inserted into the
        // message.
        const auto refusal = LookupTables::protection(f.db, c.table, c.value, "deleted");
        EXPECT_EQ(refusal.id, c.message);
        EXPECT_EQ(refusal.text, c.text);
        // Both deleting and renaming a protected value throw ValidationRule, and the row count
        // stays where it was.
        EXPECT_EQ(errorOf([&] { LookupTables::deleteValue(f.db, c.table, c.value); }),
            DbError::ValidationRule);
        EXPECT_EQ(errorOf([&] { LookupTables::renameValue(f.db, c.table, c.value, "Other"); }),
            DbError::ValidationRule);
        EXPECT_EQ(values(f, c.table), before);
    }
    EXPECT_TRUE(f.ui.shown().isEmpty());
}

TEST(LookupTables, DeletingAValueInUseChangesNothing)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Category (Category) VALUES ('Torque')");
    f.db.execute("INSERT INTO ItemMaster ([Item No], Description, Category) VALUES (1, 'W', "
                 "'Torque')");
    // Torque is referenced by an item, so the delete is refused. The value, the item and the Audit
    // Trail are all left untouched.
    EXPECT_EQ(errorOf([&] { LookupTables::deleteValue(f.db, "Category", "Torque"); }),
        DbError::RelatedRecordsExist);
    EXPECT_EQ(values(f, "Category"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM ItemMaster WHERE Category = 'Torque'"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
}

TEST(LookupTables, RenameAndDeleteAreAudited)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Location (Location) VALUES ('Lab')");
    f.db.execute(
        "INSERT INTO ItemMaster ([Item No], Description, Location) VALUES (1, 'W', 'Lab')");
    // The rename carries over to the ItemMaster row that uses the value, and it is audited once as
    // an Edit from Lab to Lab 2.
    LookupTables::renameValue(f.db, "Location", "Lab", "Lab 2");
    EXPECT_EQ(f.db.scalar("SELECT Location FROM ItemMaster").toString(), "Lab 2");
    // A 31-character new name is refused with error 3163, and the item keeps Lab 2.
    EXPECT_EQ(
        errorOf([&] { LookupTables::renameValue(f.db, "Location", "Lab 2", QString(31, 'y')); }),
        3163);
    EXPECT_EQ(f.db.scalar("SELECT Location FROM ItemMaster").toString(), "Lab 2");
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Edit' AND "
                      "[Old Value] = 'Lab' AND [New Value] = 'Lab 2'"),
        1);
    // Clears the last reference first, so that the delete is not refused as in use.
    f.db.execute("UPDATE ItemMaster SET Location = ?", { QVariant() });
    LookupTables::deleteValue(f.db, "Location", "Lab 2");
    EXPECT_EQ(values(f, "Location"), 0);
    // The Delete audit row stores the old value with a leading '~'.
    EXPECT_EQ(
        f.db.scalar("SELECT [Old Value] FROM [Audit Trail] WHERE [Action] = 'Delete'").toString(),
        "~Lab 2");
    EXPECT_TRUE(f.ui.shown().isEmpty());
}
