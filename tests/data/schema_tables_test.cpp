/*
 * Checks the schema a new test data file is created with: the fields of each table in order with
 * their types and text widths, the stored queries, the format mark and the seeded rows. It also
 * checks the relationships, which refuse bad rows with fixed error numbers and carry renames
 * through. Further tests cover the updatable views qryItems and qryIcons, the due-date queries,
 * and the icons seeded into the Icon table. The helpers compare a table's fields position by
 * position and turn an expected DbError number into a test check.
 */
#include "DbError.h"
#include "Schema.h"
#include "SchemaSeed.h"
#include "TableDef.h"
#include "TestDataFile.h"

#include <QImage>
#include <gtest/gtest.h>

namespace
{

// One expected field, in table order; type is compared with the dbLong, dbText and similar
// constants.
struct Expected {
    const char *name;
    int type;
    int size; // text width, 0 when not checked
};

// The field count is asserted first, so indexing expected by position cannot run past its end; a
// mismatch of name, type or width reports the table and field position through the scoped trace.
void expectFields(Database &db, const QString &table, const std::vector<Expected> &expected)
{
    const TableDef def = db.tableDef(table);
    ASSERT_EQ(def.fieldCount(), int(expected.size())) << table.toStdString();
    for (int i = 0; i < def.fieldCount(); ++i) {
        SCOPED_TRACE(table.toStdString() + " field " + std::to_string(i));
        EXPECT_EQ(def.field(i).name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(def.field(i).type, expected[i].type);
        if (expected[i].size) {
            EXPECT_EQ(def.field(i).size, expected[i].size);
        }
    }
}

// Fails if action throws nothing, or if it throws a DbError with another number, reporting the
// database's description; exceptions of other types are not caught.
void expectError(long number, const std::function<void()> &action)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected " << number;
    } catch (const DbError &error) {
        EXPECT_EQ(error.number(), number) << error.description().toStdString();
    }
}

// Inserts an item described as "Item n", with status Active unless another is given; Active is one
// of the seeded status rows.
void addItem(Database &db, int no, const QString &status = QStringLiteral("Active"))
{
    db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status) "
                              "VALUES (?, ?, ?)"),
        { no, QStringLiteral("Item %1").arg(no), status });
}

} // namespace

// Thirty fields in all; the order matters, because code elsewhere in this file reads and writes
// ItemMaster by ordinal, with User Field 1 at position 26.
TEST(SchemaTables, ItemMasterHasEveryFieldInOrderWithItsType)
{
    TestDataFile file;
    expectFields(*file.db, QStringLiteral("ItemMaster"),
        { { "Item No", dbLong, 0 }, { "Description", dbText, 255 }, { "Manufacturer", dbText, 20 },
            { "Model Number", dbText, 70 }, { "Item Type", dbText, 15 },
            { "Custodian", dbText, 30 }, { "Location", dbText, 30 }, { "Procedure", dbText, 100 },
            { "Status", dbText, 20 }, { "Contract Agency", dbText, 20 },
            { "Asset Number", dbText, 50 }, { "Action Interval", dbLong, 0 },
            { "Category", dbText, 30 }, { "Memo", dbMemo, 0 }, { "Serial No", dbText, 30 },
            { "Part Of", dbLong, 0 }, { "Date Acquired", dbDate, 0 },
            { "Acquisition Cost", dbCurrency, 0 }, { "Action Cost", dbCurrency, 0 },
            { "Time Required", dbDouble, 0 }, { "Alternate ID", dbText, 20 },
            { "Department", dbText, 30 }, { "Metrology Discipline", dbText, 30 },
            { "Range", dbText, 30 }, { "Standard Type", dbText, 30 },
            { "Uses Standard", dbLong, 0 }, { "User Field 1", dbText, 100 },
            { "User Field 2", dbText, 100 }, { "User Field 3", dbText, 100 },
            { "User Field 4", dbText, 100 } });
}

TEST(SchemaTables, HistoryAndSmallTablesKeepTheirOrder)
{
    TestDataFile file;
    // Sixteen fields, ID last at position 15; a width of 0 means only the name and the type are
    // checked.
    expectFields(*file.db, QStringLiteral("History"),
        { { "Item No", dbLong, 0 }, { "Date Due", dbDate, 0 }, { "Date Done", dbDate, 0 },
            { "Unscheduled", dbText, 0 }, { "Contract Agency", dbText, 20 },
            { "Certificate No", dbText, 30 }, { "Date Out", dbDate, 0 }, { "Date Back", dbDate, 0 },
            { "Pass", dbText, 0 }, { "By", dbText, 0 }, { "Comment", dbText, 255 },
            { "Actual Time", dbDouble, 0 }, { "Actual Cost", dbCurrency, 0 },
            { "Performed By", dbText, 20 }, { "Non-conformance", dbText, 0 },
            { "ID", dbLong, 0 } });
    // ID is the auto-increment field, checked by position 15.
    EXPECT_TRUE(file.db->tableDef(QStringLiteral("History")).field(15).autoIncrement);
    expectFields(*file.db, QStringLiteral("UserList"),
        { { "UserName", dbText, 20 }, { "Password", dbText, 128 }, { "EmployeeNo", dbText, 20 },
            { "FullName", dbText, 30 }, { "SecurityLevel", dbText, 0 } });
    expectFields(
        *file.db, QStringLiteral("Holiday"), { { "Holiday", dbText, 30 }, { "Date", dbDate, 0 } });
    expectFields(*file.db, QStringLiteral("Custodian"),
        { { "Custodian", dbText, 30 }, { "EmailAddress", dbText, 0 } });
    expectFields(*file.db, QStringLiteral("Standard Type"),
        { { "Standard Type", dbText, 30 }, { "Intrinsic", dbBoolean, 0 } });
    // For the wider Manufacturer and Contract Agency tables only the field count and a few
    // positions are checked.
    const TableDef manufacturer = file.db->tableDef(QStringLiteral("Manufacturer"));
    ASSERT_EQ(manufacturer.fieldCount(), 14);
    EXPECT_EQ(manufacturer.field(1).name, QStringLiteral("Manufacturer Name"));
    EXPECT_EQ(manufacturer.field(12).name, QStringLiteral("Manufacturer Status"));
    const TableDef agency = file.db->tableDef(QStringLiteral("Contract Agency"));
    EXPECT_EQ(agency.field(1).name, QStringLiteral("Agency Name"));
    EXPECT_EQ(agency.field(13).name, QStringLiteral("Email Address"));
    EXPECT_EQ(file.db->tableDef(QStringLiteral("Audit Trail")).field(1).size, 6);
}

TEST(SchemaTables, NewFileHoldsQueriesFormatMarkAndSpecialRows)
{
    TestDataFile file;
    // Each of these stored queries must exist in a new file.
    for (const char *query : { "qryPastDue", "qryItemNumbers", "qryStandards", "qryMaxItemNo",
             "qryItems", "qryItemMasterWithDueDates", "qryMasterItems", "qryIcons",
             "qryItemInOrOut", "qryCustodianNotification", "qryDeletions", "qryEdits",
             "qryAdditions", "qryUndeletes" })
        EXPECT_TRUE(file.db->hasQuery(QString::fromLatin1(query))) << query;
    // The format mark is checked twice: through Schema::isCurrentFormat, and as the file's user
    // version compared with Schema::FormatVersion.
    EXPECT_TRUE(Schema::isCurrentFormat(*file.db));
    EXPECT_EQ(file.db->userVersion(), Schema::FormatVersion);

    struct Special {
        const char *table;
        const char *value;
    };
    // Each of these lookup tables has a key column of the same name, so %1 is used for both the
    // table and the column; each special value must be present exactly once.
    for (const Special &s :
        { Special { "Status", "Active" }, Special { "Item Type", "Cal Not Req" },
            Special { "Standard Type", "N/A" }, Special { "Link Type", "Other" } })
        EXPECT_EQ(file.count(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [%1] = ?")
                                 .arg(QLatin1String(s.table)),
                      { QString::fromLatin1(s.value) }),
            1)
            << s.table;
    // Every seeded metrology discipline is intrinsic, and there are more than five of them.
    EXPECT_EQ(file.count("SELECT Count(*) FROM [Metrology Discipline] WHERE Intrinsic = False"), 0);
    EXPECT_GT(file.count("SELECT Count(*) FROM [Metrology Discipline] WHERE Intrinsic = True"), 5);
    EXPECT_EQ(file.count("SELECT Count(*) FROM UserList WHERE UserName = 'Administrator' "
                         "AND SecurityLevel = 'Administrator'"),
        1);
    // Each keyword that qryIcons exposes for these three names must appear exactly once.
    for (const char *key : { "Default", "Open", "Closed" })
        EXPECT_EQ(file.count("SELECT Count(*) FROM qryIcons WHERE KeyWord = ?",
                      { QString::fromLatin1(key) }),
            1)
            << key;
}

TEST(SchemaTables, RelationshipsRefuseWithTheirNumbersAndCascadeRenames)
{
    TestDataFile file;
    Database &db = *file.db;
    // Item 1 gives the history insert and the refused delete below an existing item to refer to.
    addItem(db, 1);
    // A value that is not in the lookup table, a history row of no item.
    expectError(3201,
        [&] { db.execute("UPDATE ItemMaster SET Custodian = 'Nobody' WHERE [Item No] = 1"); });
    // No item 99 exists, so this history row has no parent.
    expectError(3201, [&] { db.execute("INSERT INTO History ([Item No]) VALUES (99)"); });
    // A status that an item uses cannot go, and both tables stay as they were.
    expectError(3200, [&] { db.execute("DELETE FROM Status WHERE Status = 'Active'"); });
    // The refused delete leaves both the lookup row and the item that uses it in place.
    EXPECT_EQ(file.count("SELECT Count(*) FROM Status WHERE Status = 'Active'"), 1);
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster WHERE Status = 'Active'"), 1);
    // An item with history cannot go; deleting its history first is the way.
    db.execute("INSERT INTO History ([Item No], [Date Due]) VALUES (1, #1/5/2030#)");
    // The history row inserted just before is what makes this delete of item 1 fail.
    expectError(3200, [&] { db.execute("DELETE FROM ItemMaster WHERE [Item No] = 1"); });

    // Renaming a lookup value renames it in every item; renaming an item number moves its history.
    db.execute("UPDATE Status SET Status = 'In Use' WHERE Status = 'Active'");
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster WHERE Status = 'In Use'"), 1);
    db.execute("UPDATE ItemMaster SET [Item No] = 7 WHERE [Item No] = 1");
    EXPECT_EQ(file.count("SELECT Count(*) FROM History WHERE [Item No] = 7"), 1);
    // Lookup keys compare without regard to case, as the program's queries do.
    db.execute("INSERT INTO Location (Location) VALUES ('LAB')");
    // 'lab' collides with 'LAB' inserted just before and is refused with 3022.
    expectError(3022, [&] { db.execute("INSERT INTO Location (Location) VALUES ('lab')"); });
}

TEST(SchemaTables, QryItemsIsUpdatable)
{
    TestDataFile file;
    Database &db = *file.db;
    // Opening qryItems as a dynaset must give a recordset that accepts adds, edits and deletes.
    auto rs = db.openRecordset(QStringLiteral("qryItems"), RecordsetType::Dynaset);
    ASSERT_TRUE(rs->isUpdatable());
    rs->addNew();
    rs->setValue(QStringLiteral("Item No"), 5);
    rs->setValue(QStringLiteral("Description"), QStringLiteral("Torque Wrench"));
    rs->setValue(QStringLiteral("Status"), QStringLiteral("Active"));
    rs->update();
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster WHERE Description = 'Torque Wrench'"), 1);

    // Requery brings in the added row so that moveFirst lands on it; it is the only item.
    rs->requery();
    rs->moveFirst();
    rs->edit();
    // Ordinal 26 is User Field 1, as the ItemMaster field list shows, so the edit appears under
    // that column name.
    rs->setValue(26, QStringLiteral("bench 4"));
    rs->update();
    EXPECT_EQ(db.scalar("SELECT [User Field 1] FROM ItemMaster WHERE [Item No] = 5").toString(),
        QStringLiteral("bench 4"));

    // Deleting through the query removes the ItemMaster row, which leaves the table empty.
    rs->deleteRecord();
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster"), 0);
}

TEST(SchemaTables, QryIconsAddsAndRemovesBothSides)
{
    TestDataFile file;
    Database &db = *file.db;
    // The test counts Icon rows before and after, because a new file is already seeded with icons.
    const qint64 icons = file.count("SELECT Count(*) FROM Icon");
    // The query is written in native SQL for its x'' blob literal. Two keywords name the same icon
    // file, so the Icon table gains one row, and Compressor reads back the blob stored for Pump.
    db.executeNative("INSERT INTO qryIcons (KeyWord, IconFileName, IconIconFileName, IconBlob, "
                     "Intrinsic) VALUES ('Pump', 'pump.ico', 'pump.ico', x'00010203', 0)",
        {});
    db.executeNative("INSERT INTO qryIcons (KeyWord, IconFileName, Intrinsic) "
                     "VALUES ('Compressor', 'pump.ico', 0)",
        {});
    EXPECT_EQ(file.count("SELECT Count(*) FROM Icon"), icons + 1);
    EXPECT_EQ(file.count("SELECT Count(*) FROM qryIcons WHERE IconIconFileName = 'pump.ico'"), 2);
    EXPECT_EQ(db.scalar("SELECT IconBlob FROM qryIcons WHERE KeyWord = 'Compressor'").toByteArray(),
        QByteArray::fromHex("00010203"));

    // An Icon row goes only when no keyword uses it any more: it stays after Pump is deleted and
    // goes with Compressor.
    db.executeNative("DELETE FROM qryIcons WHERE KeyWord = 'Pump'", {});
    EXPECT_EQ(file.count("SELECT Count(*) FROM Icon"), icons + 1); // still shown for Compressor
    db.executeNative("DELETE FROM qryIcons WHERE KeyWord = 'Compressor'", {});
    EXPECT_EQ(file.count("SELECT Count(*) FROM Icon"), icons);
}

TEST(SchemaTables, QryPastDueAndDueDatesQueriesGiveTheOpenRows)
{
    TestDataFile file;
    Database &db = *file.db;
    addItem(db, 1);
    addItem(db, 2);
    // Item 3 is not active, and item 4 gets a history row with no due date; qryPastDue must leave
    // both of them out.
    addItem(db, 3, QStringLiteral("Inactive"));
    addItem(db, 4);
    const char *row = "INSERT INTO History ([Item No], [Date Due], [Date Done], [Date Out], "
                      "[Date Back]) VALUES (?, ?, ?, ?, ?)";
    const QVariant none;
    // Item 1's completed row must not count: the query returns the due date of its open row
    // instead.
    db.execute(row, { 1, "2030-01-10", "2030-01-09", none, none }); // done
    db.execute(row, { 1, "2031-01-10", none, "2030-12-01", none }); // open and out
    db.execute(row, { 2, "2029-05-01", none, none, none }); // open
    db.execute(row, { 3, "2029-06-01", none, none, none }); // inactive item
    db.execute(row, { 4, none, none, none, none }); // no due date

    auto pastDue = db.openRecordset(
        QStringLiteral("SELECT * FROM qryPastDue ORDER BY [Item No]"), RecordsetType::Snapshot);
    // Only items 1 and 2 qualify, giving two rows ordered by item number.
    ASSERT_EQ(pastDue->recordCount(), 2);
    EXPECT_EQ(pastDue->value(QStringLiteral("Item No")).toInt(), 1);
    EXPECT_EQ(pastDue->value(QStringLiteral("Date Due")).toDate(), QDate(2031, 1, 10));
    pastDue->moveNext();
    EXPECT_EQ(pastDue->value(QStringLiteral("Item No")).toInt(), 2);

    auto items = db.openRecordset(
        QStringLiteral("SELECT * FROM qryItemMasterWithDueDates ORDER BY [Item No]"),
        RecordsetType::Snapshot);
    // The 30 ItemMaster fields plus Date Due at position 30 and Item Out at 31 make 32 fields.
    ASSERT_EQ(items->fieldCount(), 32);
    EXPECT_EQ(items->fieldDef(30).name, QStringLiteral("Date Due"));
    EXPECT_EQ(items->fieldDef(31).name, QStringLiteral("Item Out"));
    EXPECT_EQ(items->value(30).toDate(), QDate(2031, 1, 10));
    // Item 1's open row has a Date Out and no Date Back, so Item Out is true; item 2's row has
    // neither, so it is false.
    EXPECT_TRUE(items->value(31).toBool());
    items->moveNext();
    EXPECT_EQ(items->value(30).toDate(), QDate(2029, 5, 1));
    EXPECT_FALSE(items->value(31).toBool());
    // The last row by number is item 4, whose history has no due date, so Date Due is null.
    items->moveLast();
    EXPECT_TRUE(items->value(30).isNull());

    // MaxItemNo is 4, the highest item number added, whatever the status of that item.
    EXPECT_EQ(db.scalar("SELECT MaxItemNo FROM qryMaxItemNo").toInt(), 4);
}

TEST(SchemaTables, RenamedUserFieldIsStillReadByOrdinal)
{
    TestDataFile file;
    TableDef def = file.db->tableDef(QStringLiteral("ItemMaster"));
    // The rename is made through TableDef, and reopening the file reads the new name back from
    // disk.
    def.renameField(26, QStringLiteral("Calibration Lab"));
    file.reopen();
    EXPECT_EQ(file.db->tableDef(QStringLiteral("ItemMaster")).field(26).name,
        QStringLiteral("Calibration Lab"));
    addItem(*file.db, 1);
    // qryItems must expose the renamed field at position 26, so the query takes the column by
    // position and not by the old name.
    auto rs = file.db->openRecordset(QStringLiteral("qryItems"), RecordsetType::Dynaset);
    EXPECT_EQ(rs->fieldDef(26).name, QStringLiteral("Calibration Lab"));
    rs->edit();
    // The write goes by ordinal and lands in the renamed column of the single item.
    rs->setValue(26, QStringLiteral("North"));
    rs->update();
    EXPECT_EQ(file.db->scalar("SELECT [Calibration Lab] FROM ItemMaster").toString(),
        QStringLiteral("North"));
}

TEST(SchemaTables, IntrinsicIconsAreIconFiles)
{
    TestDataFile file;
    // Every seeded icon must decode as a 16x16 ICO image, with a transparent corner and an opaque
    // centre pixel; the value of column 0 labels any failure.
    auto icons = file.db->openRecordset(QStringLiteral("Icon"), RecordsetType::Snapshot);
    ASSERT_GT(icons->recordCount(), 0);
    for (; !icons->eof(); icons->moveNext()) {
        const QImage image
            = QImage::fromData(icons->value(QStringLiteral("IconBlob")).toByteArray(), "ICO");
        EXPECT_EQ(image.size(), QSize(16, 16)) << icons->value(0).toString().toStdString();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0); // transparent corner
        EXPECT_EQ(qAlpha(image.pixel(8, 8)), 255);
    }
}
