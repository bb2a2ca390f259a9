/*
 * Tests PrimaryItems, which opens ItemMaster sorted by a chosen field and then walks, finds and
 * edits its rows. Each test fills the table with addItems and builds a PrimaryItems over the
 * fixture's Database. It calls open before any move, position or value is checked. The
 * expectations show how open should behave: it lands on the last row in the chosen order, refuses
 * names that are not sort fields, and adds an index for a sort field that lacks one.
 */
#include "Database.h"
#include "DbConnection.h"
#include "DemoData.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "SqlStatement.h"
#include "TestSession.h"

#include <gtest/gtest.h>

namespace
{

struct PrimaryItemsTest : ::testing::Test {
    // Declared before db, so the session is built first and destroyed last, and the database is
    // closed before its data file goes away.
    DataFileSession session;
    Database db;

    void SetUp() override { db.open(session.dataPath(), session.password); }
    void addItems(int count)
    {
        // Descriptions run against item numbers. With count 4, item 1 gets 'A'+3, "Item D", and
        // item 4 gets "Item A". Dates are 1 to 4 January 2020, so date order matches item order
        // and description order reverses it. The dates keep count at 31 or less, and the letters
        // keep it at 26 or less.
        for (int no = 1; no <= count; ++no)
            db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, "
                                      "[Date Acquired]) VALUES (?, ?, ?)"),
                { no, QStringLiteral("Item %1").arg(QChar(u'A' + (count - no))),
                    QDate(2020, 1, no) });
    }
};

TEST_F(PrimaryItemsTest, StatementBracketsNamesWithBlanks)
{
    // A name with a blank comes back in brackets, and a plain name stays bare.
    EXPECT_EQ(PrimaryItems::orderStatement(QStringLiteral("Date Acquired")),
        QStringLiteral("SELECT * FROM ItemMaster ORDER BY [Date Acquired];"));
    EXPECT_EQ(PrimaryItems::orderStatement(QStringLiteral("Description")),
        QStringLiteral("SELECT * FROM ItemMaster ORDER BY Description;"));
}

TEST_F(PrimaryItemsTest, OpensInOrderAtTheLastItemAndRefusesOtherNames)
{
    addItems(4);
    PrimaryItems items(db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    EXPECT_EQ(items.count(), 4);
    // Position is counted from 1, so the last of 4 rows is at position 4.
    EXPECT_EQ(items.itemNo(), 4);
    EXPECT_EQ(items.position(), 4);
    ASSERT_TRUE(items.open(QStringLiteral("Description")));
    // By description the order is A(4), B(3), C(2), D(1), so the last row is item 1.
    EXPECT_EQ(items.itemNo(), 1) << "Item D is last by description";
    // A name that already has brackets is accepted, and sortField reports it without them.
    ASSERT_TRUE(items.open(QStringLiteral("[Date Acquired]")));
    EXPECT_EQ(items.itemNo(), 4);
    for (const char *bad : { "Nonsense", "Description; DROP TABLE ItemMaster", "1", "" }) {
        EXPECT_FALSE(items.open(QString::fromUtf8(bad))) << bad;
        // A refused name leaves the previous sort field in place.
        EXPECT_EQ(items.sortField(), QStringLiteral("Date Acquired"));
    }
    // The table still holds 4 rows after the statement-like name, so that name never ran as SQL.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toInt(), 4);
}

TEST_F(PrimaryItemsTest, SortingMakesAnIndexOnce)
{
    addItems(2);
    PrimaryItems items(db);
    // Counts the indexes that SQLite lists for ItemMaster in its schema table.
    const QString count = QStringLiteral(
        "SELECT Count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ItemMaster'");
    auto indexes = [&] {
        auto st = db.connection()->prepare(count);
        st->step();
        return st->integer(0);
    };
    const qint64 before = indexes();
    ASSERT_TRUE(items.open(QStringLiteral("Model Number")));
    EXPECT_EQ(indexes(), before + 1);
    ASSERT_TRUE(items.open(QStringLiteral("Model Number")));
    ASSERT_TRUE(items.open(QStringLiteral("Custodian")));
    // Opening by the same field again, or by a field that already has an index, adds none.
    EXPECT_EQ(indexes(), before + 1) << "Custodian has its index already";
}

TEST_F(PrimaryItemsTest, MovesStopAtBothEnds)
{
    addItems(3);
    PrimaryItems items(db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    // The move codes are 0 first, 1 next, 2 previous and 3 last. The open leaves item 3 current,
    // so next fails and item 3 stays current.
    EXPECT_FALSE(items.move(1)) << "next on the last beeps";
    EXPECT_EQ(items.itemNo(), 3);
    EXPECT_TRUE(items.move(0));
    EXPECT_EQ(items.itemNo(), 1);
    EXPECT_FALSE(items.move(2)) << "previous on the first beeps";
    EXPECT_EQ(items.itemNo(), 1);
    EXPECT_TRUE(items.move(1));
    EXPECT_EQ(items.itemNo(), 2);
    EXPECT_TRUE(items.move(3));
    EXPECT_EQ(items.position(), 3);
    EXPECT_TRUE(items.moveToPosition(2));
    EXPECT_EQ(items.itemNo(), 2);
    // Only 3 rows exist, so position 4 is refused.
    EXPECT_FALSE(items.moveToPosition(4));
    EXPECT_TRUE(items.findItem(3));
    EXPECT_FALSE(items.findItem(99));
    // A failed find leaves the item found before it current.
    EXPECT_EQ(items.itemNo(), 3);
}

TEST_F(PrimaryItemsTest, EmptyTableHasNoCurrentItem)
{
    PrimaryItems items(db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    EXPECT_FALSE(items.hasCurrent());
    EXPECT_EQ(items.itemNo(), 0);
    EXPECT_EQ(items.position(), 0);
    // On an empty table every move code reports success, unlike the refusals at the ends of a
    // filled table.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(items.move(i));
    EXPECT_FALSE(items.findItem(1));
    EXPECT_FALSE(items.saveValue(1, QStringLiteral("Description"), QStringLiteral("x")));
}

TEST_F(PrimaryItemsTest, SaveValueWritesThroughTheRecordset)
{
    addItems(3);
    PrimaryItems items(db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    // saveValue takes the item number, the field and the value. It moves to that item and writes
    // the value both to the recordset and to the table.
    ASSERT_TRUE(items.saveValue(2, QStringLiteral("Description"), QStringLiteral("Caliper")));
    EXPECT_EQ(items.itemNo(), 2);
    EXPECT_EQ(items.rs()->value(QStringLiteral("Description")).toString(), "Caliper");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Description FROM ItemMaster WHERE [Item No] = 2"))
                  .toString(),
        "Caliper");
}

} // namespace
