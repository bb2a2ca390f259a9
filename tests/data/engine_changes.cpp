// Adding, changing and deleting rows through recordsets and statements, with the engine's
// error numbers for edits, keys and relationships.
#include "EngineFixture.h"
#include "Recordset.h"

#include <QDate>

class EngineChanges : public EngineFixture
{
protected:
    // Two active items, with one History row for item 1 due on 1 June 2024 (the # literal is read
    // month first).
    void SetUp() override
    {
        EngineFixture::SetUp();
        makeSchema();
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status) VALUES "
                                  "(1, 'Caliper', 'Active')"));
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status) VALUES "
                                  "(2, 'Scale', 'Active')"));
        db.execute(
            QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (1, #6/1/2024#)"));
    }

    // Runs a single-value query and returns it as an int.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

TEST_F(EngineChanges, AddNewGivesACounterAndKeepsThePosition)
{
    // History for item 1, newest Date Due first, which is only the SetUp row before the add.
    auto rs = db.openRecordset(
        QStringLiteral("SELECT * FROM History WHERE [Item No] = 1 ORDER BY [Date Due] DESC"),
        RecordsetType::Dynaset);
    const QVariant before = rs->bookmark();
    // addNew keeps the current row, so the bookmark taken before must still match after update.
    rs->addNew();
    EXPECT_EQ(rs->editMode(), EditMode::AddNew);
    rs->setValue(QStringLiteral("Item No"), 1);
    rs->field(QStringLiteral("Date Due")).setValue(QDate(2025, 6, 1));
    rs->setValue(QStringLiteral("Comment"), QStringLiteral("Record added by Calidora"));
    rs->update();
    EXPECT_EQ(rs->editMode(), EditMode::None);
    EXPECT_EQ(rs->bookmark(), before);
    EXPECT_EQ(rs->recordCount(), 2);
    // The added row sits at the end of the recordset even though its 2025 date would sort first in
    // DESC order.
    rs->moveLast();
    const int id = rs->value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(id, int(db.lastInsertId()));
    // The counter comes after the History row made in SetUp.
    EXPECT_GT(id, 1);
    EXPECT_EQ(rs->value(QStringLiteral("Date Due")), QVariant(QDate(2025, 6, 1)));
    // lastModified returns to the row just added, wherever it lies in the recordset.
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toInt(), id);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Date Due] FROM History WHERE ID = ?"), { id }),
        QVariant(QDate(2025, 6, 1)));
}

TEST_F(EngineChanges, WritesNeedAddNewOrEdit)
{
    auto rs = db.openRecordset(QStringLiteral("ItemMaster"), RecordsetType::Dynaset);
    // Writing, updating or cancelling with no addNew or edit in progress gives the same error.
    EXPECT_EQ(errorOf([&] { rs->setValue(1, QStringLiteral("x")); }), DbError::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->update(); }), DbError::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->cancelUpdate(); }), DbError::UpdateWithoutEdit);
    rs->edit();
    rs->setValue(1, QStringLiteral("Changed"));
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Changed")); // the pending value
    rs->cancelUpdate();
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Caliper"));
    rs->edit();
    rs->setValue(1, QStringLiteral("Moved away"));
    rs->moveNext(); // a move drops the pending edit
    EXPECT_EQ(rs->editMode(), EditMode::None);
    // The move dropped the edit, so nothing was written to the table.
    EXPECT_EQ(
        count(QStringLiteral("SELECT Count(*) FROM ItemMaster WHERE Description = 'Moved away'")),
        0);
}

TEST_F(EngineChanges, BadValuesAreRefusedAndNothingIsLost)
{
    auto rs = db.openRecordset(QStringLiteral("ItemMaster"), RecordsetType::Dynaset);
    rs->edit();
    // Each bad value is refused at setValue, while the edit stays open for the next case.
    const struct {
        const char *field;
        QVariant value;
        long number;
    } cases[] = {
        { "Action Interval", QStringLiteral("ten"), DbError::ConversionError },
        { "Date Acquired", QStringLiteral("31/31/2020"), DbError::ConversionError },
        { "Acquisition Cost", QStringLiteral("1.2.3"), DbError::ConversionError },
        { "User Field 1", QString(101, QLatin1Char('x')), DbError::FieldTooSmall },
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { rs->setValue(QString::fromLatin1(c.field), c.value); }), c.number)
            << c.field;
    // Read month first, so "3/5/2006" becomes 5 March 2006.
    rs->setValue(QStringLiteral("Date Acquired"), QStringLiteral("3/5/2006"));
    rs->setValue(QStringLiteral("Acquisition Cost"), QStringLiteral("1234.5678"));
    rs->setValue(QStringLiteral("Time Required"), 1.5);
    rs->setValue(QStringLiteral("User Field 1"), QString(100, QLatin1Char('y')));
    rs->update();
    EXPECT_EQ(rs->value(QStringLiteral("Date Acquired")), QVariant(QDate(2006, 3, 5)));
    // Money is stored as a whole number of ten-thousandths: 1234.5678 × 10000 = 12345678, read
    // back through the recordset as 1234.5678.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT [Acquisition Cost] + 0 FROM ItemMaster WHERE [Item No] = 1")),
        QVariant(12345678));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Acquisition Cost")).toDouble(), 1234.5678);
    rs->edit();
    rs->setValue(QStringLiteral("Description"), QVariant()); // NOT NULL
    // A missing required value is found only at update, not at setValue.
    EXPECT_EQ(errorOf([&] { rs->update(); }), DbError::Required);
    EXPECT_EQ(rs->editMode(), EditMode::Edit); // the edit stays for the user to fix
    rs->cancelUpdate();
    // cancelUpdate puts back the stored description.
    EXPECT_EQ(rs->value(QStringLiteral("Description")).toString(), QStringLiteral("Caliper"));
}

TEST_F(EngineChanges, DuplicateKeysGive3022)
{
    auto rs = db.openRecordset(QStringLiteral("ItemMaster"), RecordsetType::Dynaset);
    rs->addNew();
    // Item 2 already exists, so the key clash appears at update.
    rs->setValue(0, 2);
    rs->setValue(1, QStringLiteral("Twin"));
    EXPECT_EQ(errorOf([&] { rs->update(); }), DbError::DuplicateKey);
    rs->cancelUpdate();
    // Status already holds 'Active', so the key is compared without case.
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("INSERT INTO Status VALUES ('ACTIVE')")); }),
        DbError::DuplicateKey);
    // The cancelled add left only the two items from SetUp.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 2);
}

TEST_F(EngineChanges, RelationshipsGive3200Or3201AndCascadeUpdates)
{
    const struct {
        const char *sql;
        long number;
    } cases[] = {
        { "DELETE FROM Status WHERE Status = 'Active'", DbError::RelatedRecordsExist },
        { "DELETE FROM ItemMaster WHERE [Item No] = 1", DbError::RelatedRecordsExist },
        { "INSERT INTO History ([Item No]) VALUES (99)", DbError::RelatedRecordRequired },
        { "UPDATE History SET [Item No] = 99", DbError::RelatedRecordRequired },
        { "UPDATE ItemMaster SET Status = 'Nowhere' WHERE [Item No] = 2",
            DbError::RelatedRecordRequired },
        { "INSERT INTO ItemMaster ([Item No], Description, [Part Of]) VALUES (3, 'x', 77)",
            DbError::RelatedRecordRequired },
    };
    // 'Active' is used by both items, and item 1 has history, so those deletes are refused; 99,
    // 'Nowhere' and Part Of 77 point at rows that do not exist.
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { db.execute(QString::fromLatin1(c.sql)); }), c.number) << c.sql;
    // None of the refused statements changed any row.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = 1")), 1);

    // Renaming a lookup value renames it in every item; renumbering an item moves its history.
    EXPECT_EQ(
        db.execute(QStringLiteral("UPDATE Status SET Status = 'In use' WHERE Status = 'Active'")),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ItemMaster WHERE Status = 'In use'")), 2);
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = 1"));
    rs->edit();
    // Renumbering item 1 to 100 carries its History row with it.
    rs->setValue(0, 100);
    rs->update();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = 100")), 1);
    // The recordset, opened for item 1, still holds the row under its new number.
    rs->moveFirst();
    EXPECT_EQ(rs->value(0).toInt(), 100);

    // Through a recordset too.
    auto status = db.openRecordset(QStringLiteral("Status"), RecordsetType::Dynaset);
    status->findFirst(QStringLiteral("Status = 'In use'"));
    EXPECT_EQ(errorOf([&] { status->deleteRecord(); }), DbError::RelatedRecordsExist);
    // The refused delete leaves the current row in place.
    EXPECT_EQ(status->value(0).toString(), QStringLiteral("In use"));
}

TEST_F(EngineChanges, DeleteLeavesNoCurrentRowUntilAMove)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster ORDER BY [Item No]"));
    // History is emptied first, so the items can be deleted.
    db.execute(QStringLiteral("DELETE FROM History"));
    rs->deleteRecord();
    // After a delete, there is no current row to read until a move.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), DbError::RecordDeleted);
    // The count drops at once from 2 to 1.
    EXPECT_EQ(rs->recordCount(), 1);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toInt(), 2);
    rs->deleteRecord();
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    // With both rows gone, the recordset is at both ends.
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 0);
}

TEST_F(EngineChanges, RowsDeletedElsewhereReportRecordDeleted)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster ORDER BY [Item No] DESC"));
    EXPECT_EQ(rs->value(0).toInt(), 2);
    // The row is deleted by a statement, not through the recordset, which is still positioned on
    // it.
    db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] = 2"));
    EXPECT_EQ(errorOf([&] { rs->value(0); }), DbError::RecordDeleted);
    // Moving on from the vanished row works normally.
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toInt(), 1);
}

TEST_F(EngineChanges, SingleTableViewIsWritableThroughItsTable)
{
    auto rs = db.openRecordset(QStringLiteral("qryItems"), RecordsetType::Dynaset);
    // A view over a single table writes through to ItemMaster.
    EXPECT_TRUE(rs->isUpdatable());
    rs->findFirst(QStringLiteral("[Item No] = 2"));
    rs->edit();
    rs->setValue(QStringLiteral("Memo"), QStringLiteral("Checked"));
    rs->update();
    rs->addNew();
    rs->setValue(0, 3);
    rs->setValue(1, QStringLiteral("Thermometer"));
    rs->update();
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT Memo FROM ItemMaster WHERE [Item No] = 2")).toString(),
        QStringLiteral("Checked"));
    // The added item is at the end of the recordset.
    rs->moveLast();
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Thermometer"));
    // A query over the view by SQL reads and writes the same way.
    auto sorted
        = db.openRecordset(QStringLiteral("SELECT * FROM qryItems ORDER BY Description DESC"));
    // Descending by description puts Thermometer before Scale and Caliper, so it is the first row.
    EXPECT_EQ(sorted->value(1).toString(), QStringLiteral("Thermometer"));
    sorted->edit();
    sorted->setValue(1, QStringLiteral("Thermometer 2"));
    sorted->update();
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT Count(*) FROM ItemMaster WHERE Description = 'Thermometer 2'")),
        1);
}

TEST_F(EngineChanges, JoinedViewIsWritableThroughItsTriggers)
{
    // The insert trigger adds the Icon row, or ignores it if already there, and the Keyword row;
    // update and delete touch only Keyword.
    db.executeNative(QStringLiteral(R"(
CREATE TABLE Keyword (KeyWord TEXT(50) PRIMARY KEY COLLATE NOCASE, IconFileName TEXT(255), Intrinsic YESNO);
CREATE TABLE Icon (IconFileName TEXT(255) PRIMARY KEY COLLATE NOCASE, IconBlob BLOB);
CREATE VIEW qryIcons AS SELECT Keyword.KeyWord, Keyword.IconFileName, Icon.IconFileName AS IconIconFileName,
  Icon.IconBlob, Keyword.Intrinsic FROM Keyword INNER JOIN Icon ON Keyword.IconFileName = Icon.IconFileName;
CREATE TRIGGER qryIcons_insert INSTEAD OF INSERT ON qryIcons BEGIN
  INSERT OR IGNORE INTO Icon VALUES (NEW.IconIconFileName, NEW.IconBlob);
  INSERT INTO Keyword VALUES (NEW.KeyWord, NEW.IconFileName, ifnull(NEW.Intrinsic, 0)); END;
CREATE TRIGGER qryIcons_update INSTEAD OF UPDATE ON qryIcons BEGIN
  UPDATE Keyword SET KeyWord = NEW.KeyWord, IconFileName = NEW.IconFileName WHERE KeyWord = OLD.KeyWord; END;
CREATE TRIGGER qryIcons_delete INSTEAD OF DELETE ON qryIcons BEGIN
  DELETE FROM Keyword WHERE KeyWord = OLD.KeyWord; END;
)"));
    auto rs = db.openRecordset(QStringLiteral("qryIcons"), RecordsetType::Dynaset);
    EXPECT_TRUE(rs->isUpdatable());
    rs->addNew();
    rs->setValue(QStringLiteral("KeyWord"), QStringLiteral("gauge"));
    rs->setValue(QStringLiteral("IconFileName"), QStringLiteral("gauge.ico"));
    rs->setValue(QStringLiteral("IconIconFileName"), QStringLiteral("gauge.ico"));
    rs->setValue(QStringLiteral("IconBlob"), QByteArray("ICON"));
    rs->update();
    rs->requery();
    // Like matches regardless of case here, so 'GAUGE' finds 'gauge'.
    rs->findFirst(QStringLiteral("[KeyWord] Like 'GAUGE'"));
    ASSERT_FALSE(rs->noMatch());
    rs->edit();
    rs->setValue(QStringLiteral("KeyWord"), QStringLiteral("gage"));
    rs->update();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Keyword WHERE KeyWord = 'gage'")), 1);
    rs->deleteRecord();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Keyword")), 0);
    // The delete trigger removes only the Keyword row, so the icon remains.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Icon")), 1);
}

TEST_F(EngineChanges, ParametersAreValuesNeverSql)
{
    // The text is stored as a value, so the DROP inside it never runs.
    const QString hostile = QStringLiteral("x'); DROP TABLE Status; --");
    EXPECT_EQ(
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
            { 5, hostile }),
        1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Description FROM ItemMaster WHERE [Item No] = 5"))
                  .toString(),
        hostile);
    EXPECT_TRUE(db.hasTable(QStringLiteral("Status")));
    // A statement with a ? but no value is refused before it runs.
    EXPECT_EQ(
        errorOf([&] { db.execute(QStringLiteral("DELETE FROM Status WHERE Status = ?"), {}); }),
        DbError::InvalidArgument);
    // The * in a Like parameter acts as a wildcard, and only item 5's description starts with x'.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster WHERE Description Like ?"),
                  { QStringLiteral("x'*") }),
        QVariant(1));
}

TEST_F(EngineChanges, RecordsetsTakeParametersAsValues)
{
    const QString typed = QStringLiteral("O'Brien' OR 1=1 --");
    db.execute(
        QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (7, ?)"), { typed });
    for (auto type : { RecordsetType::Dynaset, RecordsetType::Snapshot }) {
        auto rs = db.openRecordset(
            QStringLiteral("SELECT * FROM ItemMaster WHERE Description = ? ORDER BY [Item No]"),
            type, { typed });
        EXPECT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->value(0).toInt(), 7);
        // requery reuses the parameter values given at open.
        rs->requery();
        EXPECT_EQ(rs->recordCount(), 1);
        auto like
            = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE Description Like ?"),
                type, { QStringLiteral("o'b*") });
        EXPECT_EQ(like->recordCount(), 1);
    }
    // Opening a recordset with a missing parameter fails the same way as a statement.
    EXPECT_EQ(errorOf([&] {
        db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = ?"),
            RecordsetType::Dynaset, {});
    }),
        DbError::InvalidArgument);
}

TEST_F(EngineChanges, SearchesSeeAViewsOwnColumns)
{
    db.executeNative(
        QStringLiteral("CREATE VIEW qryDue AS SELECT i.\"Item No\", (SELECT Max(h.\"Date Due\") "
                       "FROM History h WHERE h.\"Item No\" = i.\"Item No\") AS \"Next Due\" "
                       "FROM ItemMaster i"));
    auto rs = db.openRecordset(QStringLiteral("qryDue"));
    // The criterion refers to the view's computed column, whose value for item 1 comes from its
    // History row.
    rs->findFirst(QStringLiteral("[Next Due] = #6/1/2024#"));
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value(0).toInt(), 1);
    // Item 2 has no History, so its Next Due is Null.
    rs->findFirst(QStringLiteral("[Next Due] Is Null"));
    EXPECT_EQ(rs->value(0).toInt(), 2);
    auto holidays = db.openRecordset(
        QStringLiteral("SELECT [Item No] AS N, Description FROM ItemMaster ORDER BY N DESC"));
    holidays->findFirst(QStringLiteral("N = 1"));
    EXPECT_FALSE(holidays->noMatch());
    // Descending order puts item 2 first, so item 1 is at position 1, counting from 0.
    EXPECT_EQ(holidays->absolutePosition(), 1);
}

TEST_F(EngineChanges, StatementsWriteAndCompareMoneyInStoredUnits)
{
    db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, [Acquisition Cost]) "
                              "VALUES (8, 'Meter', ?)"),
        { 12.5 });
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = 8"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Acquisition Cost")).toDouble(), 12.5);
    const struct {
        const char *sql;
        QVariantList params;
        int expected;
    } counts[] = {
        { "SELECT Count(*) FROM ItemMaster WHERE [Acquisition Cost] = 12.5", {}, 1 },
        { "SELECT Count(*) FROM ItemMaster WHERE [Acquisition Cost] > ?", { 12 }, 1 },
        { "SELECT Count(*) FROM ItemMaster WHERE ? < ItemMaster.[Acquisition Cost]", { 13 }, 0 },
        { "SELECT Count(*) FROM ItemMaster WHERE [Acquisition Cost] Between 12 And 13", {}, 1 },
        { "SELECT Count(*) FROM ItemMaster WHERE [Item No] = ? AND [Acquisition Cost] >= 12.5",
            { 8 }, 1 },
    };
    for (const auto &c : counts)
        EXPECT_EQ(db.scalar(QString::fromLatin1(c.sql), c.params).toInt(), c.expected) << c.sql;
    // A text parameter is taken as money too: "7.2501" is stored as 72501.
    db.execute(QStringLiteral("UPDATE ItemMaster SET [Acquisition Cost] = ? WHERE [Item No] = ?"),
        { QStringLiteral("7.2501"), 8 });
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT [Acquisition Cost] + 0 FROM ItemMaster WHERE [Item No] = 8")),
        QVariant(72501));
    auto cheap
        = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Acquisition Cost] < ?"),
            RecordsetType::Dynaset, { 8 });
    // Only item 8, now at 7.2501, is below 8, because items 1 and 2 were given no cost.
    EXPECT_EQ(cheap->recordCount(), 1);
}
