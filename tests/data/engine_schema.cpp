// Table and query definitions, and renaming a field by rebuilding its table.
#include "EngineFixture.h"
#include "QueryDef.h"
#include "Recordset.h"
#include "TableDef.h"

class EngineSchema : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The script below attaches a trigger to qryUserFields and a view to qryItems, so those
        // objects must already exist when it runs; it therefore runs after makeSchema and not
        // before.
        makeSchema();
        // executeNative takes SQLite's own dialect, with double-quoted identifiers, while execute
        // takes bracketed names and #date# literals, as the statements further down show.
        db.executeNative(QStringLiteral(R"(
CREATE TABLE Custodian (Custodian TEXT(30) PRIMARY KEY, EmailAddress TEXT);
CREATE VIEW qryJoined AS SELECT ItemMaster."User Field 1", Custodian.Custodian
  FROM ItemMaster INNER JOIN Custodian ON ItemMaster."User Field 1" = Custodian.Custodian;
CREATE TRIGGER ItemMaster_stamp AFTER UPDATE OF "User Field 1" ON ItemMaster BEGIN
  UPDATE ItemMaster SET Memo = 'was ' || OLD."User Field 1" WHERE "Item No" = NEW."Item No"; END;
CREATE INDEX ItemMaster_UF1 ON ItemMaster("User Field 1");
CREATE TRIGGER qryUserFields_update INSTEAD OF UPDATE ON qryUserFields BEGIN
  UPDATE ItemMaster SET "User Field 1" = NEW."User Field 1" WHERE "Item No" = OLD."Item No"; END;
CREATE VIEW qryNames AS SELECT "Item No" FROM qryItems;
CREATE TRIGGER qryNames_delete INSTEAD OF DELETE ON qryNames BEGIN SELECT 1; END;
)"));
        // Gives items 1 to 3 the values uf1 to uf3 in User Field 1; the rename test later reads
        // uf1 and uf3 back under the new name, and uf2 is the join key for qryJoined.
        for (int i = 1; i <= 3; ++i)
            db.execute(
                QStringLiteral(
                    "INSERT INTO ItemMaster ([Item No], Description, Status, [User Field 1]) "
                    "VALUES (?, 'Item', 'Active', ?)"),
                { i, QStringLiteral("uf%1").arg(i) });
        db.execute(QStringLiteral("UPDATE ItemMaster SET [Part Of] = 1 WHERE [Item No] = 2"));
        // This single History row belongs to item 3. It makes qryPastDue count 1, it refuses the
        // deletion of item 3, and it follows the key when item 3 becomes 30.
        db.execute(
            QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (3, #1/1/2030#)"));
        // Only item 2 has a matching Custodian, so qryJoined yields exactly one row, with the
        // value uf2.
        db.execute(QStringLiteral("INSERT INTO Custodian VALUES ('uf2', NULL)"));
    }
};

// tableDef matches names without regard to case and returns the stored spelling. A view name is
// refused with NoSuchObject. An ordinal of 10 is past the ten fields, 0 to 9, and gives
// ItemNotFound.
TEST_F(EngineSchema, TableDefsDescribeFieldsInTableOrder)
{
    const TableDef items = db.tableDef(QStringLiteral("itemmaster"));
    EXPECT_EQ(items.name(), QStringLiteral("ItemMaster"));
    EXPECT_EQ(items.fieldCount(), 10);
    // Ordinals 2, 3 and 8 are left out, so only the listed fields are pinned to their type and
    // size.
    const struct {
        int ordinal;
        const char *name;
        int type;
        // Size is 4 or 8 for the fixed-width types, the declared length for text (255, 100) and 0
        // for memo.
        int size;
    } expected[] = {
        { 0, "Item No", dbLong, 4 },
        { 1, "Description", dbText, 255 },
        { 4, "Date Acquired", dbDate, 8 },
        { 5, "Acquisition Cost", dbCurrency, 8 },
        { 6, "Time Required", dbDouble, 8 },
        { 7, "Memo", dbMemo, 0 },
        { 9, "User Field 1", dbText, 100 },
    };
    for (const auto &e : expected) {
        EXPECT_EQ(items.field(e.ordinal).name, QString::fromLatin1(e.name));
        EXPECT_EQ(items.field(e.ordinal).type, e.type) << e.name;
        EXPECT_EQ(items.field(e.ordinal).size, e.size) << e.name;
    }
    EXPECT_FALSE(items.field(0).autoIncrement);
    EXPECT_TRUE(db.tableDef(QStringLiteral("History")).field(QStringLiteral("ID")).autoIncrement);
    EXPECT_EQ(errorOf([&] { items.field(10); }), DbError::ItemNotFound);
    EXPECT_EQ(errorOf([&] { db.tableDef(QStringLiteral("qryItems")); }), DbError::NoSuchObject);
    // Counts five tables, which includes the Custodian table that this fixture creates.
    EXPECT_EQ(db.tableDefs().size(), 5);
}

TEST_F(EngineSchema, QueryDefsNameTheStoredQueries)
{
    // The names come back sorted and include the two views created by this fixture. A table name
    // given to queryDef fails with ItemNotFound, while a view name given to tableDef fails with
    // NoSuchObject.
    EXPECT_EQ(db.queryNames(),
        (QStringList { "qryItems", "qryJoined", "qryNames", "qryPastDue", "qryUserFields" }));
    EXPECT_TRUE(db.hasQuery(QStringLiteral("QRYPASTDUE")));
    EXPECT_TRUE(db.queryDef(QStringLiteral("qryItems")).sql.contains(QStringLiteral("ItemMaster")));
    EXPECT_EQ(errorOf([&] { db.queryDef(QStringLiteral("ItemMaster")); }), DbError::ItemNotFound);
}

TEST_F(EngineSchema, RenamingAFieldKeepsRowsKeysIndexesRelationshipsAndViews)
{
    TableDef items = db.tableDef(QStringLiteral("ItemMaster"));
    // Renaming rebuilds ItemMaster. Both this TableDef and a freshly fetched one must then show
    // the new name, and the declared size of 100 must survive.
    items.renameField(9, QStringLiteral("Calibration Lab"));
    EXPECT_EQ(items.field(9).name, QStringLiteral("Calibration Lab"));
    EXPECT_EQ(
        db.tableDef(QStringLiteral("ItemMaster")).field(9).name, QStringLiteral("Calibration Lab"));
    EXPECT_EQ(items.field(9).size, 100);
    // Rows and values.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT [Calibration Lab] FROM ItemMaster WHERE [Item No] = 3"))
            .toString(),
        QStringLiteral("uf3"));
    // A count of 3 shows the rebuild neither lost nor duplicated rows.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")), QVariant(3));
    // Views that name the field, by star, by table and in a join.
    EXPECT_EQ(db.openRecordset(QStringLiteral("qryItems"))->field(9).name(),
        QStringLiteral("Calibration Lab"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT [Calibration Lab] FROM qryUserFields WHERE [Item No] = 1"))
            .toString(),
        QStringLiteral("uf1"));
    // qryJoined still joins on the renamed column, so the rewritten view still matches item 2 to
    // Custodian uf2.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Custodian FROM qryJoined")).toString(),
        QStringLiteral("uf2"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM qryPastDue")), QVariant(1));
    // Triggers of the views, rewritten or kept as they were.
    db.execute(QStringLiteral(
        "UPDATE qryUserFields SET [Calibration Lab] = 'via view' WHERE [Item No] = 2"));
    // The UPDATE just above goes through qryUserFields using the new column name. It succeeds only
    // if the INSTEAD OF trigger was rewritten to name the new column.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT Count(*) FROM ItemMaster WHERE [Calibration Lab] = 'via view'")),
        QVariant(1));
    // qryNames and its delete trigger never name the field, yet they must still exist after the
    // rebuild, along with the rewritten update trigger.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name IN "
                                       "('qryNames', 'qryNames_delete', 'qryUserFields_update')")),
        QVariant(3));
    // Indexes, the trigger and the key.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type = 'index' AND "
                                 "name IN ('ItemMaster_UF1', 'ItemMaster_Description')")),
        QVariant(2));
    // Fires ItemMaster_stamp, which writes the old value into Memo, so the expected text is 'was
    // uf1'.
    db.execute(
        QStringLiteral("UPDATE ItemMaster SET [Calibration Lab] = 'new' WHERE [Item No] = 1"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT Memo FROM ItemMaster WHERE [Item No] = 1")).toString(),
        QStringLiteral("was uf1"));
    // Item No 1 already exists, so DuplicateKey proves the primary key was rebuilt.
    EXPECT_EQ(errorOf([&] {
        db.execute(
            QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (1, 'd')"));
    }),
        DbError::DuplicateKey);
    // Relationships of the table and to it.
    EXPECT_EQ(
        errorOf([&] { db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] = 3")); }),
        DbError::RelatedRecordsExist);
    // A Status value with no related record is refused, which shows that relationships going out
    // from the table were recreated.
    EXPECT_EQ(errorOf([&] {
        db.execute(QStringLiteral("UPDATE ItemMaster SET Status = 'x' WHERE [Item No] = 3"));
    }),
        DbError::RelatedRecordRequired);
    // Changing key 3 to 30 carries over to History, so the relationship into ItemMaster still
    // cascades updates.
    db.execute(QStringLiteral("UPDATE ItemMaster SET [Item No] = 30 WHERE [Item No] = 3"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Item No] FROM History")), QVariant(30));
    // No stored SQL may still mention the name used during the rebuild.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT Count(*) FROM sqlite_master WHERE sql LIKE '%calidora_rebuild%'")),
        QVariant(0));
    // Renaming back by name restores the old state.
    items.renameField(QStringLiteral("calibration lab"), QStringLiteral("User Field 1"));
    // The field is looked up by name regardless of case, and all three rows read back non-null
    // through qryUserFields under the original name.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT Count(*) FROM qryUserFields WHERE [User Field 1] IS NOT NULL")),
        QVariant(3));
}

// Refused renames are a blank name, a clash with another field that differs only in case, and a
// name containing ']'. Renaming a field that does not exist gives ItemNotFound. Any rename inside
// an open transaction gives InvalidOperation. None of these may change the table.
TEST_F(EngineSchema, RenameRefusesBadNamesAndLeavesTheTableAlone)
{
    TableDef items = db.tableDef(QStringLiteral("ItemMaster"));
    const struct {
        QString name;
        // long, so that it compares directly with what errorOf returns.
        long number;
    } cases[] = {
        { QStringLiteral("   "), DbError::InvalidArgument },
        { QStringLiteral("description"), DbError::InvalidArgument },
        { QStringLiteral("a]b"), DbError::InvalidArgument },
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { items.renameField(9, c.name); }), c.number) << c.name.toStdString();
    EXPECT_EQ(errorOf([&] { items.renameField(QStringLiteral("Nope"), QStringLiteral("x")); }),
        DbError::ItemNotFound);
    db.beginTrans();
    EXPECT_EQ(errorOf([&] { items.renameField(9, QStringLiteral("Inside")); }),
        DbError::InvalidOperation);
    db.rollback();
    // After the rollback, the refused rename inside the transaction has left field 9 under its
    // original name.
    EXPECT_EQ(
        db.tableDef(QStringLiteral("ItemMaster")).field(9).name, QStringLiteral("User Field 1"));
    // A blank in a name is fine and a quote is kept as it is.
    items.renameField(9, QStringLiteral("Owner's \"lab\""));
    // The apostrophe and the double quotes come back verbatim, and all three rows remain.
    EXPECT_EQ(
        db.tableDef(QStringLiteral("ItemMaster")).field(9).name, QStringLiteral("Owner's \"lab\""));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")), QVariant(3));
}
