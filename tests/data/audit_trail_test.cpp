/*
 * Tests the audit trail against a database set up by AuditFixture. It covers how rows are
 * flattened to text images and split back, which actions write audit rows, how UndeleteOperation
 * rebuilds deleted records from those images, how AuditFilter builds the viewer's query and how
 * failures surface. Deleting an item records its history rows before the rows go; undeleting reads
 * the newest Delete image of each row and writes Undele rows of its own. Tests pick audit rows by
 * the highest Audit ID for a table and action, so the most recent deletion is the one undone.
 */
#include "AuditError.h"
#include "AuditFilter.h"
#include "AuditFixture.h"
#include "AuditedChange.h"
#include "Recordset.h"
#include "UndeleteOperation.h"

#include <gtest/gtest.h>

namespace
{

// Deletes an item with its history the way the item window does: audit rows first, then the
// rows, in one transaction.
bool deleteItem(AuditFixture &f, qint64 no)
{
    // Any AuditError along the way returns false before commit; the failure test uses this to show
    // that the item and its history stay in place.
    try {
        AuditedChange change(f.db, QStringLiteral("ItemMaster"), QString::number(no));
        // The history images are recorded before the deletes, since they must be read while the
        // rows still exist.
        change.deletingItem(no);
        f.db.execute(QStringLiteral("DELETE FROM History WHERE [Item No] = ?"), { no });
        f.db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] = ?"), { no });
        change.commit();
        return true;
    } catch (const AuditError &) {
        return false;
    }
}

using Outcome = UndeleteOperation::Outcome;

// Takes the highest Audit ID, so after two deletions of the same item the second one is chosen.
qint64 auditIdOf(AuditFixture &f, const QString &table, const QString &action)
{
    return f.count(QStringLiteral("SELECT Max([Audit ID]) FROM [Audit Trail] "
                                  "WHERE [Table Name] = ? AND [Action] = ?"),
        { table, action });
}

} // namespace

TEST(AuditRowImage, PlainRowsKeepTheirForm)
{
    // Every value is preceded by a tilde, a null leaves an empty slot, a date is written
    // year-month-day and a boolean as True.
    EXPECT_EQ(AuditTrail::rowImage({ "a", "b", QVariant(), "d" }), "~a~b~~d");
    EXPECT_EQ(AuditTrail::rowImage({ 12, QDate(2026, 1, 5), true, 2.5, "C:\\docs\\" }),
        "~12~2026-01-05~True~2.5~C:\\docs\\");
    EXPECT_EQ(AuditTrail::splitRowImage("~a~b~~d"), (QVariantList { "a", "b", QVariant(), "d" }));
}

TEST(AuditRowImage, EveryValueRoundTrips)
{
    // Values holding tildes and backslashes, including at either end, must be escaped so that
    // splitting gives back the same list, nulls included.
    const QList<QVariantList> rows = {
        { "a~b", "plain" },
        { "~", "\\", "\\~", "~\\" },
        { "end\\", "~start", QVariant() },
        { QVariant(), "x~~y", QVariant() },
        { "no tilde \\ here", "fine" },
    };
    for (const QVariantList &row : rows) {
        const QString image = AuditTrail::rowImage(row);
        EXPECT_EQ(AuditTrail::splitRowImage(image), row) << image.toStdString();
    }
}

TEST(AuditOperations, AddRecordWritesWhoWhenAndNullsForEmptyTexts)
{
    AuditFixture f;
    // An empty old value is stored as Null while the new text is kept, and a row not tied to
    // history gets History ID 0.
    AuditTrail(f.db).AddRecord("Edit", "Holiday", "Easter", "Holiday", "", "Easter");
    auto rs = f.db.openRecordset("SELECT * FROM [Audit Trail]", RecordsetType::Snapshot);
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("Full Name").toString(), "Ann Auditor");
    EXPECT_EQ(rs->value("Time Stamp").toDateTime(), QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    EXPECT_TRUE(rs->value("Old Value").isNull());
    EXPECT_EQ(rs->value("New Value").toString(), "Easter");
    EXPECT_EQ(rs->value("History ID").toLongLong(), 0);
}

TEST(AuditOperations, SettingOffSkipsEditsAndDeletionsButNotAdditions)
{
    AuditFixture f;
    // With the trail switched off, edits and deletions write nothing, yet additions and
    // undeletions still write one row each, with N/A in the field, old and new columns.
    f.app->setUseAuditTrail(false);
    f.addItem(7);
    AuditTrail audit(f.db);
    audit.RecordChange("ItemMaster", "7", { { "Description", "Caliper", "Gauge" } });
    audit.RecordItemDeletion(7);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
    audit.Add("ItemMaster", "8");
    audit.Undelete("ItemMaster", "7");
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Field Name] = 'N/A' "
                      "AND [Old Value] = 'N/A' AND [New Value] = 'N/A'"),
        2);
}

TEST(AuditOperations, EditsWriteOneRowPerChangedField)
{
    AuditFixture f;
    // Two changed fields give two Edit rows, and a null old value is stored as Null, not as empty
    // text.
    AuditTrail(f.db).RecordChange("ItemMaster", "7",
        { { "Description", "Caliper", "Gauge" }, { "Model Number", QVariant(), "M-1" } });
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Edit' AND "
                      "[Record ID] = '7'"),
        2);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Field Name] = 'Model Number' "
                      "AND [Old Value] Is Null AND [New Value] = 'M-1'"),
        1);
}

TEST(AuditOperations, UserDeletionHidesThePassword)
{
    AuditFixture f;
    f.db.execute("INSERT INTO UserList (UserName, Password, FullName) VALUES ('bob', "
                 "'$argon2id$hash', 'Bob')");
    auto rs = f.db.openRecordset("SELECT * FROM UserList WHERE UserName = 'bob'");
    AuditTrail(f.db).RecordDeletion("UserList", *rs);
    // The user row's image carries a placeholder in place of the stored password hash, while the
    // other columns keep their values.
    EXPECT_EQ(f.db.scalar("SELECT [Old Value] FROM [Audit Trail]").toString(), "~bob~Secret~~Bob~");
}

TEST(AuditUndelete, ItemWithThreeHistoryRowsComesBackWhole)
{
    AuditFixture f;
    // The description holds a tilde, and one history comment holds a tilde and a backslash, to
    // prove that images restore such text exactly.
    f.addItem(42, "Torque ~ wrench");
    const QDate due(2026, 5, 1);
    const QList<qint64> ids = { f.addHistory(42, due, "first"),
        f.addHistory(42, due.addDays(30), "a~b\\c"), f.addHistory(42, due.addDays(60)) };
    ASSERT_TRUE(deleteItem(f, 42));
    // Four Delete rows: one for the item and one per history row, each history row keyed by its
    // own ID.
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Delete' AND "
                      "[Record ID] = '42'"),
        4);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Table Name] = 'History' "
                      "AND [History ID] IN (?, ?, ?)",
                  { ids[0], ids[1], ids[2] }),
        3);

    const auto result = UndeleteOperation(f.db).run(auditIdOf(f, "ItemMaster", "Delete"), true);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.outcome, Outcome::Restored);
    EXPECT_EQ(result.historyRestored, 3);
    EXPECT_FALSE(result.historyMissing);
    EXPECT_TRUE(f.ui.messageIds().isEmpty()); // the window tells the outcome
    EXPECT_EQ(f.db.scalar("SELECT Description FROM ItemMaster WHERE [Item No] = 42").toString(),
        "Torque ~ wrench");
    // The history rows return with their original IDs, not new ones.
    EXPECT_EQ(f.count("SELECT Count(*) FROM History WHERE [Item No] = 42 AND ID IN (?, ?, ?)",
                  { ids[0], ids[1], ids[2] }),
        3);
    EXPECT_EQ(
        f.db.scalar("SELECT Comment FROM History WHERE ID = ?", { ids[1] }).toString(), "a~b\\c");
    EXPECT_EQ(f.db.scalar("SELECT [Date Due] FROM History WHERE ID = ?", { ids[2] }).toDate(),
        due.addDays(60));
    // Undeleting writes one Undele row per restored row, four here.
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Undele'"), 4);

    // Running the same undelete again finds the item present, does nothing and writes no further
    // audit rows.
    const auto again = UndeleteOperation(f.db).run(auditIdOf(f, "ItemMaster", "Delete"), true);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.outcome, Outcome::AlreadyThere);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Undele'"), 4);
}

// An item deleted, undeleted, worked on and deleted again: the trail holds two images of the
// rows that lived through both deletions. The newest image of each row comes back, so an action
// recorded in between is not undone and the item keeps one open row.
TEST(AuditUndelete, ASecondUndeleteBringsBackTheNewestImageOfEachRow)
{
    AuditFixture f;
    f.addItem(7);
    const qint64 first = f.addHistory(7, QDate(2026, 5, 1), "open then");
    ASSERT_TRUE(deleteItem(f, 7));
    // First round trip; the history row is then closed and a new open row added before the second
    // delete.
    ASSERT_TRUE(UndeleteOperation(f.db).run(auditIdOf(f, "ItemMaster", "Delete"), true).done);

    f.db.execute(
        QStringLiteral("UPDATE History SET [Date Done] = ?, Comment = 'done' WHERE ID = ?"),
        { QDate(2026, 4, 28), first });
    const qint64 next = f.addHistory(7, QDate(2026, 7, 27), "open now");
    ASSERT_TRUE(deleteItem(f, 7));
    const auto result = UndeleteOperation(f.db).run(auditIdOf(f, "ItemMaster", "Delete"), true);

    EXPECT_TRUE(result.done);
    // Two rows with one open: the closed row comes back from its newer image, with its done date
    // and comment, not from the older open image.
    EXPECT_EQ(f.count("SELECT Count(*) FROM History WHERE [Item No] = 7"), 2);
    EXPECT_EQ(
        f.count("SELECT Count(*) FROM History WHERE [Item No] = 7 AND [Date Done] IS NULL"), 1);
    EXPECT_EQ(
        f.db.scalar("SELECT Comment FROM History WHERE ID = ?", { first }).toString(), "done");
    EXPECT_EQ(f.db.scalar("SELECT [Date Done] FROM History WHERE ID = ?", { first }).toDate(),
        QDate(2026, 4, 28));
    EXPECT_EQ(
        f.db.scalar("SELECT Comment FROM History WHERE ID = ?", { next }).toString(), "open now");
}

TEST(AuditUndelete, AnsweringNoRestoresTheItemOnly)
{
    AuditFixture f;
    f.addItem(5);
    f.addHistory(5, QDate(2026, 5, 1));
    ASSERT_TRUE(deleteItem(f, 5));
    // Answering false restores the item and leaves its history out, which does not count as
    // missing history.
    const auto result = UndeleteOperation(f.db).run(auditIdOf(f, "ItemMaster", "Delete"), false);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.historyRestored, 0);
    EXPECT_FALSE(result.historyMissing);
    EXPECT_EQ(f.count("SELECT Count(*) FROM ItemMaster WHERE [Item No] = 5"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM History WHERE [Item No] = 5"), 0);
}

TEST(AuditUndelete, ItemWithoutHistoryShows9009)
{
    AuditFixture f;
    f.addItem(5);
    ASSERT_TRUE(deleteItem(f, 5));
    // The item comes back even though there is no history to restore.
    const auto result = UndeleteOperation(f.db).run(auditIdOf(f, "ItemMaster", "Delete"), true);
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.historyMissing); // told as 9009
}

TEST(AuditUndelete, RefusalsOfTheViewer)
{
    AuditFixture f;
    f.addItem(9);
    f.addHistory(9, QDate(2026, 1, 1));
    UndeleteOperation undelete(f.db);
    // refusal returns 0 when undeleting is allowed, otherwise a message number: an Edit row cannot
    // be undeleted, and a History row is refused while its item is gone.
    EXPECT_EQ(undelete.refusal("Edit", "ItemMaster", "9"), 9012);
    EXPECT_EQ(undelete.refusal("Delete", "History", "9"), 0);
    ASSERT_TRUE(deleteItem(f, 9));
    EXPECT_EQ(undelete.refusal("Delete", "History", "9"), 9013);
    // A record ID carrying a quote and extra SQL text gets the same answer as the plain ID.
    EXPECT_EQ(undelete.refusal("Delete", "History", "9' OR 1=1"), 9013);
    EXPECT_EQ(undelete.refusal("Delete", "ItemMaster", "9"), 0);
}

TEST(AuditUndelete, MissingAuditRowShows9008AndOtherTablesComeBack)
{
    AuditFixture f;
    UndeleteOperation undelete(f.db);
    // An Audit ID with no row gives NoAuditRow and leaves done false, with the same answer on each
    // run.
    EXPECT_FALSE(undelete.run(999, true).done);
    EXPECT_EQ(undelete.run(999, true).outcome, Outcome::NoAuditRow);

    f.db.execute("INSERT INTO Holiday (Holiday, [Date]) VALUES ('New Year', #1/1/2027#)");
    auto rs = f.db.openRecordset("SELECT * FROM Holiday");
    // Any table can be restored from a RecordDeletion image; here a holiday's date comes back as a
    // date.
    AuditTrail(f.db).RecordDeletion("Holiday", *rs);
    f.db.execute("DELETE FROM Holiday");
    EXPECT_TRUE(undelete.run(auditIdOf(f, "Holiday", "Delete"), true).done);
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    EXPECT_EQ(f.db.scalar("SELECT [Date] FROM Holiday WHERE Holiday = 'New Year'").toDate(),
        QDate(2027, 1, 1));
}

TEST(AuditFilterStatement, SelectsWhatTheViewerAsksFor)
{
    AuditFixture f;
    AuditTrail audit(f.db);
    // Three edits whose texts hold an apostrophe, a star and a question mark, followed by one
    // addition stamped late on the last day of the range.
    audit.RecordChange("Location", "Lab's *", "Location", "Lab's *", "Lab 2");
    audit.RecordChange("Location", "Shop", "Location", "Shop", "Store");
    audit.RecordChange("ItemMaster", "12", "Description", "Gauge", "Gauge ?x");
    // Setting the clock changes only the addition's time stamp, since the edits were already
    // written.
    Clock::set(QDateTime(QDate(2026, 3, 20), QTime(23, 59)));
    audit.Add("ItemMaster", "13");

    struct Case {
        const char *name;
        AuditFilter filter;
        int rows;
    };
    const auto make = [](AuditFilter::Action action, QStringList tables = {}) {
        AuditFilter a;
        a.action = action;
        a.tables = tables;
        a.between = QDate(2001, 1, 1);
        a.andDate = QDate(2026, 3, 20);
        return a;
    };
    // The counts follow from the four rows: three edits, one addition, no deletions, and two edits
    // on Location.
    QList<Case> cases = {
        { "all edits", make(AuditFilter::Action::Edits), 3 },
        { "all records", make(AuditFilter::Action::All), 4 },
        { "deletions", make(AuditFilter::Action::Deletions), 0 },
        { "one table", make(AuditFilter::Action::Edits, { "Location" }), 2 },
        { "two tables", make(AuditFilter::Action::All, { "Location", "ItemMaster" }), 4 },
    };
    Case apostrophe { "apostrophe and star literal", make(AuditFilter::Action::Edits), 1 };
    // An apostrophe and a star in the search text are matched as themselves and find the one
    // Location row.
    apostrophe.filter.oldContains = "'s *";
    Case star { "star is no wildcard", make(AuditFilter::Action::Edits), 0 };
    // As a wildcard, a star would match Shop; as a literal it finds nothing.
    star.filter.oldContains = "S*p";
    Case question { "question mark literal", make(AuditFilter::Action::Edits), 1 };
    // A literal question mark matches, and the capital X still finds the lower-case x, so the
    // match ignores case.
    question.filter.newContains = "?X";
    Case item { "item number", make(AuditFilter::Action::All), 1 };
    // Item 13 has only the addition, so one row matches.
    item.filter.itemNo = 13;
    Case early { "and-date excludes later days", make(AuditFilter::Action::All), 3 };
    // Ending the range a day earlier drops the addition stamped on the later day, leaving the
    // three edits; the all-records case shows that a stamp late on the end day itself is included.
    early.filter.andDate = QDate(2026, 3, 19);
    cases << apostrophe << star << question << item << early;

    for (const Case &c : cases) {
        const QString sql = c.filter.statement();
        auto rs = f.db.openRecordset(sql, RecordsetType::Snapshot);
        const long n = rs->recordCount();
        EXPECT_EQ(n, c.rows) << c.name << " " << sql.toStdString();
    }
}

TEST(AuditOperations, FailuresThrowWhatTheWindowTellsAndShowNothing)
{
    AuditFixture f;
    f.addItem(3);
    f.addHistory(3, QDate(2026, 4, 1));
    // A native trigger aborts every insert into the audit table with 3426 in its message, so each
    // audit write fails.
    f.db.executeNative("CREATE TRIGGER noAudit BEFORE INSERT ON \"Audit Trail\" "
                       "BEGIN SELECT RAISE(ABORT, '3426 refused'); END");
    AuditTrail audit(f.db);
    QList<ErrorMessage> told;
    // Collects what each failure would tell the user, through AuditedChange::describe, instead of
    // showing anything.
    const auto failure = [&](const std::function<void()> &operation) {
        try {
            operation();
        } catch (const AuditError &e) {
            told.append(AuditedChange::describe(QStringLiteral("caller"), e));
        }
    };
    failure([&] { audit.RecordChange("ItemMaster", "3", "Description", "Caliper", "Gauge"); });
    failure([&] { audit.Add("Location", "Lab"); });
    // The item deletion fails as a whole and returns false.
    EXPECT_FALSE(deleteItem(f, 3));
    failure([&] { audit.RecordItemDeletion(3); });
    ASSERT_EQ(told.size(), 3);
    for (const ErrorMessage &m : told)
        EXPECT_EQ(m.number, 3426);
    // Each message carries the raised number and names the procedure that failed, and nothing is
    // shown on screen.
    EXPECT_TRUE(told.at(0).text.startsWith("Auditing not completed due to error "));
    EXPECT_EQ(told.at(0).procedure, "RecordChange");
    EXPECT_EQ(told.at(1).procedure, "AddRecord in Audit Trail");
    EXPECT_EQ(told.at(2).procedure, "RecordDeletion");
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    // The failed delete removed neither the item nor its history.
    EXPECT_EQ(f.count("SELECT Count(*) FROM ItemMaster"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM History"), 1);
}
