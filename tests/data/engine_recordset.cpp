// Navigation, bookmarks, searching and values of recordsets over real data files.
#include "EngineFixture.h"
#include "Recordset.h"
#include "Transaction.h"

#include <QDate>
#include <QDateTime>

// The fixture inserts five items, numbered 10 to 50 in steps of 10. Those with even i (10, 30, 50)
// are Active, and 20 and 40 are Inactive. Each is acquired on 2020-01-(i+1) at a cost of i + 0.25,
// so the costs run 0.25, 1.25, 2.25, 3.25 and 4.25. The rows are committed as one transaction.
class EngineRecordset : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        makeSchema();
        Transaction t(db);
        const char *names[] = { "Micrometer", "caliper", "Gauge block", "Scale", "Torque wrench" };
        for (int i = 0; i < 5; ++i)
            db.execute(
                QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status, "
                               "[Date Acquired], [Acquisition Cost]) VALUES (?, ?, ?, ?, ?)"),
                { (i + 1) * 10, QString::fromLatin1(names[i]),
                    i % 2 ? QStringLiteral("Inactive") : QStringLiteral("Active"),
                    QDate(2020, 1, i + 1), i + 0.25 });
        t.commit();
    }
};

TEST_F(EngineRecordset, EmptySetHasNoCurrentRecord)
{
    // History has no rows after makeSchema, so every recordset type starts with both bof and eof
    // true and position -1. Moves and reads raise NoCurrentRecord, but a find only sets noMatch.
    for (auto type : { RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::Table }) {
        auto rs = db.openRecordset(QStringLiteral("History"), type);
        EXPECT_TRUE(rs->eof());
        EXPECT_TRUE(rs->bof());
        EXPECT_EQ(rs->recordCount(), 0);
        EXPECT_EQ(rs->absolutePosition(), -1);
        EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("Item No")); }), DbError::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), DbError::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs->moveLast(); }), DbError::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs->moveNext(); }), DbError::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs->bookmark(); }), DbError::NoCurrentRecord);
        rs->findFirst(QStringLiteral("[Item No] = 1"));
        EXPECT_TRUE(rs->noMatch());
    }
}

// ORDER BY compares bytes, so capitals sort before lowercase and caliper comes last. Stepping past
// eof raises an error. movePrevious from eof returns to the last row, item 20. movePrevious from
// the first row reaches bof, and one more step raises. Positions count from 0, so 5 is out of
// range for 5 rows.
TEST_F(EngineRecordset, MovesWalkTheRowsInQueryOrder)
{
    auto rs = db.openRecordset(
        QStringLiteral("SELECT * FROM ItemMaster ORDER BY Description;"), RecordsetType::Dynaset);
    EXPECT_EQ(rs->recordCount(), 5);
    QStringList seen;
    while (!rs->eof()) {
        seen.append(rs->value(QStringLiteral("Description")).toString());
        rs->moveNext();
    }
    // Text compares without regard to case only where the column says so; ORDER BY is plain.
    EXPECT_EQ(
        seen, (QStringList { "Gauge block", "Micrometer", "Scale", "Torque wrench", "caliper" }));
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), DbError::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), DbError::NoCurrentRecord);
    rs->movePrevious();
    EXPECT_EQ(rs->value(QStringLiteral("Item No")).toInt(), 20);
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), DbError::NoCurrentRecord);
    rs->moveNext();
    EXPECT_EQ(rs->absolutePosition(), 0);
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 4);
    rs->setAbsolutePosition(2);
    // A field name is also accepted in brackets.
    EXPECT_EQ(rs->value(QStringLiteral("[Description]")).toString(), QStringLiteral("Scale"));
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(5); }), DbError::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(-1); }), DbError::InvalidArgument);
}

TEST_F(EngineRecordset, BookmarksSurviveChangesElsewhereInTheSet)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster ORDER BY [Item No]"));
    // Position 3 is item 40, counting 10, 20, 30, 40 from 0. Once item 10 is deleted, item 40
    // moves to position 2 but its bookmark still finds it.
    rs->setAbsolutePosition(3);
    const QVariant mark = rs->bookmark();
    EXPECT_EQ(rs->value(0).toInt(), 40);
    rs->moveFirst();
    rs->deleteRecord(); // item 10 goes: positions shift, the bookmark does not
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(0).toInt(), 40);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(
        errorOf([&] { rs->setBookmark(QVariant(qint64(987654))); }), DbError::InvalidBookmark);
    EXPECT_EQ(errorOf([&] { rs->setBookmark(QVariant()); }), DbError::InvalidBookmark);
}

// Each step starts from where the last one left the record. Active items are 10, 30 and 50, so
// findNext after 50 sets noMatch and stays on 50. Among the descriptions containing a, which are
// caliper, Gauge block and Scale, the last is Scale, item 40. Like matches CALIPER to caliper.
// Dates from 1/3 up to but not including 1/5 first give item 30. A cost of 4.25 gives 50. A failed
// find leaves the current record where it was.
TEST_F(EngineRecordset, FindMovesToMatchesOrSetsNoMatch)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster ORDER BY [Item No]"));
    struct Step {
        const char *op;
        const char *criteria;
        bool noMatch;
        int itemAfter;
    } steps[] = {
        { "first", "Status = 'Active'", false, 10 },
        { "next", "Status = 'Active'", false, 30 },
        { "next", "Status = 'Active'", false, 50 },
        { "next", "Status = 'Active'", true, 50 },
        { "previous", "Status = 'Active'", false, 30 },
        { "last", "[Description] Like '*a*'", false, 40 },
        { "previous", "[Description] Like 'CALIPER'", false, 20 },
        { "first", "[Item No] = 999", true, 20 },
        { "first", "[Date Acquired] >= #1/3/2020# AND [Date Acquired] < #1/5/2020#", false, 30 },
        { "first", "[Acquisition Cost] > 2", false, 30 },
        { "first", "[Acquisition Cost] Between 1 And 1.5", false, 20 },
        { "first", "4.25 = ItemMaster.[Acquisition Cost] Or [Item No] = -1", false, 50 },
        { "first", "[Acquisition Cost] = 0.025", true, 50 },
        { "first", "IsNull([Memo]) And Not [Description] Like 'M*'", false, 20 },
        { "last", "UCase(Description) = \"SCALE\"", false, 40 },
    };
    for (const auto &s : steps) {
        const QString c = QString::fromLatin1(s.criteria);
        const QString op = QString::fromLatin1(s.op);
        if (op == QLatin1String("first"))
            rs->findFirst(c);
        else if (op == QLatin1String("next"))
            rs->findNext(c);
        else if (op == QLatin1String("previous"))
            rs->findPrevious(c);
        else
            rs->findLast(c);
        EXPECT_EQ(rs->noMatch(), s.noMatch) << s.op << " " << s.criteria;
        EXPECT_EQ(rs->value(0).toInt(), s.itemAfter) << s.op << " " << s.criteria;
    }
    // Malformed criteria and unknown fields raise CriteriaSyntax, not the QuerySyntax that
    // statements raise.
    EXPECT_EQ(
        errorOf([&] { rs->findFirst(QStringLiteral("[Item No = 3")); }), DbError::CriteriaSyntax);
    EXPECT_EQ(errorOf([&] { rs->findFirst(QStringLiteral("NoSuchField = 3")); }),
        DbError::CriteriaSyntax);
    EXPECT_EQ(errorOf([&] { rs->findFirst(QStringLiteral("(((")); }), DbError::CriteriaSyntax);
}

TEST_F(EngineRecordset, ValuesComeOutTyped)
{
    // The blob is built with an explicit length of 3 because its first byte is zero. It must come
    // back with all three bytes.
    db.execute(QStringLiteral("INSERT INTO [Audit Trail] (Action, [Time Stamp], Flag, Blob) "
                              "VALUES ('Add', '2024-05-06 07:08:09', 1, ?)"),
        { QByteArray("\x00\x01\x02", 3) });
    auto audit = db.openRecordset(QStringLiteral("Audit Trail"));
    EXPECT_EQ(audit->value(QStringLiteral("Time Stamp")),
        QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    EXPECT_EQ(audit->value(QStringLiteral("Flag")), QVariant(true));
    EXPECT_EQ(audit->value(QStringLiteral("Blob")).toByteArray(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(audit->field(QStringLiteral("Audit ID")).type(), int(dbLong));
    EXPECT_TRUE(audit->field(QStringLiteral("Audit ID")).def().autoIncrement);
    EXPECT_EQ(audit->field(QStringLiteral("Flag")).type(), int(dbBoolean));
    EXPECT_EQ(audit->field(QStringLiteral("Time Stamp")).type(), int(dbDate));
    // Action is declared as 6-character text.
    EXPECT_EQ(audit->field(QStringLiteral("Action")).size(), 6);

    auto items = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = 20"));
    // Item 20 is i = 1, so it was acquired on 2020-01-02 at a cost of 1.25. Its Memo was never set
    // and reads back as an invalid QVariant.
    EXPECT_EQ(items->value(QStringLiteral("Date Acquired")), QVariant(QDate(2020, 1, 2)));
    EXPECT_DOUBLE_EQ(items->value(QStringLiteral("Acquisition Cost")).toDouble(), 1.25);
    EXPECT_FALSE(items->value(QStringLiteral("Memo")).isValid());
    EXPECT_EQ(items->field(QStringLiteral("Memo")).type(), int(dbMemo));
    EXPECT_EQ(items->field(QStringLiteral("Acquisition Cost")).type(), int(dbCurrency));
    EXPECT_EQ(items->field(QStringLiteral("Description")).size(), 255);
    EXPECT_EQ(items->field(1).name(), QStringLiteral("Description"));
    EXPECT_EQ(errorOf([&] { items->field(QStringLiteral("Nope")); }), DbError::ItemNotFound);
    EXPECT_EQ(errorOf([&] { items->field(99); }), DbError::ItemNotFound);

    // Expressions have no declared type: an ISO date text still comes out as a date.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Max([Date Acquired]) AS M FROM ItemMaster")),
        QVariant(QDate(2020, 1, 5)));
    // A query that returns no row makes scalar give an invalid QVariant, as the next check shows.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count([Item No]) FROM ItemMaster")), QVariant(5));
    EXPECT_FALSE(
        db.scalar(QStringLiteral("SELECT [Item No] FROM ItemMaster WHERE 1 = 0")).isValid());
}

TEST_F(EngineRecordset, TableTypeOnlyForTablesAndCountsAtOnce)
{
    // A plain table name opens as a Table recordset by default, and its count is known at once. A
    // stored query opens as a dynaset, and asking for Table type on it raises InvalidOperation.
    auto table = db.openRecordset(QStringLiteral("ItemMaster"));
    EXPECT_EQ(table->type(), RecordsetType::Table);
    EXPECT_EQ(table->recordCount(), 5);
    EXPECT_EQ(db.openRecordset(QStringLiteral("qryItems"))->type(), RecordsetType::Dynaset);
    EXPECT_EQ(errorOf([&] { db.openRecordset(QStringLiteral("qryItems"), RecordsetType::Table); }),
        DbError::InvalidOperation);
    EXPECT_EQ(
        errorOf([&] { db.openRecordset(QStringLiteral("NoSuchTable")); }), DbError::NoSuchObject);
    // A syntax error from the engine is reported with a number at or above SqliteBase, which keeps
    // it apart from the program's own error numbers.
    EXPECT_EQ(
        errorOf([&] { db.openRecordset(QStringLiteral("SELECT * FROM")); }) >= DbError::SqliteBase,
        true);
}

TEST_F(EngineRecordset, RequerySeesNewRowsAndStartsAtTheFirst)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE Status = 'Active'"));
    EXPECT_EQ(rs->recordCount(), 3);
    rs->moveLast();
    // Item 20 becomes Active, but the open recordset still counts 3 until requery. requery then
    // returns to position 0.
    db.execute(QStringLiteral("UPDATE ItemMaster SET Status = 'Active' WHERE [Item No] = 20"));
    EXPECT_EQ(rs->recordCount(), 3);
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->absolutePosition(), 0);
}

TEST_F(EngineRecordset, SnapshotKeepsItsCopyAndRefusesChanges)
{
    auto snap = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster ORDER BY [Item No] DESC"),
        RecordsetType::Snapshot);
    db.execute(QStringLiteral("UPDATE ItemMaster SET Description = 'Changed'"));
    // The set is in descending order, so its first row is item 50, which still reads "Torque
    // wrench" after every description changed.
    EXPECT_EQ(snap->value(1).toString(), QStringLiteral("Torque wrench"));
    EXPECT_FALSE(snap->isUpdatable());
    EXPECT_EQ(errorOf([&] { snap->edit(); }), DbError::ReadOnly);
    EXPECT_EQ(errorOf([&] { snap->addNew(); }), DbError::ReadOnly);
    // In the order 50, 40, 30, 20, 10, the first row below 25 whose Status starts with "in" is 20.
    // 40 fails the number test and 10 is Active. This shows that Like ignores case here too.
    snap->findFirst(QStringLiteral("[Item No] < 25 AND Status Like 'in*'"));
    EXPECT_FALSE(snap->noMatch());
    EXPECT_EQ(snap->value(0).toInt(), 20);
    // A dynaset reads rows by key and so sees the change.
    auto dyn = db.openRecordset(QStringLiteral("ItemMaster"), RecordsetType::Dynaset);
    EXPECT_EQ(dyn->value(1).toString(), QStringLiteral("Changed"));
}

TEST_F(EngineRecordset, GroupedStoredQueryReadsAndSearches)
{
    db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (10, #2/1/2021#)"));
    db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (10, #5/1/2021#)"));
    db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (30, #3/1/2021#)"));
    // History rows exist for items 10 (two rows) and 30, giving two groups. Item 10's latest due
    // date, 5/1/2021, is the one the find matches. A grouped query is not updatable.
    auto rs = db.openRecordset(QStringLiteral("qryPastDue"));
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_FALSE(rs->isUpdatable());
    rs->findFirst(QStringLiteral("[Date Due] = #5/1/2021#"));
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value(QStringLiteral("Item No")).toInt(), 10);
    EXPECT_EQ(rs->value(QStringLiteral("Date Due")), QVariant(QDate(2021, 5, 1)));
    // The column is an expression: its type comes from its values.
    EXPECT_EQ(rs->field(QStringLiteral("Date Due")).type(), int(dbDate));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count([Item No]) AS CountPastDue FROM qryPastDue;")),
        QVariant(2));
}

TEST_F(EngineRecordset, LongSetsReadTheSameRowsForwardBackwardAndByPosition)
{
    db.beginTrans();
    // Descriptions run from "Row 900" for item 100 down to "Row 601" for item 399. All are three
    // digits, so text order is the reverse of item order. WHERE >= 100 leaves out the fixture's
    // five items.
    for (int i = 100; i < 400; ++i)
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
            { i, QStringLiteral("Row %1").arg(1000 - i) });
    db.commitTrans();
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] >= 100 "
                                              "ORDER BY Description"));
    ASSERT_EQ(rs->recordCount(), 300);
    QList<int> forward, backward;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        forward.append(rs->value(0).toInt());
    for (rs->moveLast(); !rs->bof(); rs->movePrevious())
        backward.prepend(rs->value(0).toInt());
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward.first(), 399); // "Row 601" sorts first
    EXPECT_EQ(forward.last(), 100);
    // Positions are visited out of order, covering both ends and the middle, and each must read
    // the same row as the forward walk.
    for (long p : { 299L, 0L, 150L, 64L, 63L, 200L }) {
        rs->setAbsolutePosition(p);
        EXPECT_EQ(rs->value(0).toInt(), forward.at(p)) << p;
    }
    // Rows deleted behind the recordset's back are reported, their neighbours still read.
    db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] IN (?, ?)"),
        { forward.at(10), forward.at(11) });
    // The rows at positions 10 and 11 were deleted by a separate statement. Position 9 still
    // reads. moveNext lands on a deleted row, and reading it raises RecordDeleted. move(2) from
    // position 10 reaches position 12, which reads normally.
    rs->setAbsolutePosition(9);
    EXPECT_EQ(rs->value(0).toInt(), forward.at(9));
    rs->moveNext();
    EXPECT_EQ(errorOf([&] { rs->value(0); }), DbError::RecordDeleted);
    rs->move(2);
    EXPECT_EQ(rs->value(0).toInt(), forward.at(12));
}
