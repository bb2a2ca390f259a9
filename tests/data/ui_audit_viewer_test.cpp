/*
 * Drives the audit trail viewer over a data file in which item 1 and its two history rows were
 * deleted under audit and item 2 was edited. Each test builds a fresh ViewerFixture, opens
 * frmAuditTrail on its database and steers the window through its exposed widgets: action buttons,
 * table boxes, item and value boxes, and the grid. It then checks the model's rows and the message
 * ids that the fixture's ui recorded. Answers to the window's questions are set on that ui before
 * the click that asks them.
 */
#include "AuditFixture.h"
#include "AuditTrailModel.h"
#include "Screenshot.h"
#include "TestLocale.h"
#include "Transaction.h"
#include "frmAuditTrail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A data file with two items: item 1 deleted with its two history rows, item 2 edited.
struct ViewerFixture : AuditFixture {
    // RecordItemDeletion runs inside the same transaction as the two DELETE statements and before
    // them, so its audit entries and the deletions commit together.
    ViewerFixture()
    {
        addItem(1, "Micrometer");
        addHistory(1, QDate(2026, 1, 10), "done");
        addHistory(1, QDate(2026, 7, 10));
        addItem(2, "Torque wrench");
        AuditTrail audit(db);
        audit.Add("ItemMaster", "1");
        audit.RecordChange("ItemMaster", "2", "Description", "Torque wrench", "Torque wrench 5*");
        Transaction t(db);
        audit.RecordItemDeletion(1);
        db.execute("DELETE FROM History WHERE [Item No] = 1");
        db.execute("DELETE FROM ItemMaster WHERE [Item No] = 1");
        t.commit();
    }

    // Returns the first grid row whose Table Name and Action both match, or -1 when no row does.
    // The caller passes that row straight to select.
    int rowOf(frmAuditTrail &w, const QString &table, const QString &action)
    {
        for (int r = 0; r < w.model()->rowCount(); ++r) {
            if (w.model()->value(r, "Table Name") == table
                && w.model()->value(r, "Action") == action)
                return r;
        }
        return -1;
    }
    void select(frmAuditTrail &w, int row) { w.lxGridTrail()->selectRow(row); }
};

// Pairs each box with the name at the same index in tableNames, so the boxes and that list must
// stay in the same order.
QStringList checkedTables(frmAuditTrail &w)
{
    QStringList names;
    for (int i = 0; i < w.chkTables().size(); ++i) {
        if (w.chkTables().at(i)->isChecked())
            names.append(frmAuditTrail::tableNames().at(i));
    }
    return names;
}

} // namespace

// By default the first action button and "all tables" are on. Display then gives 3 rows: the
// ItemMaster deletion and its two History deletions.
TEST(frmAuditTrail, StartsOnDeletionsOfAllTables)
{
    ViewerFixture f;
    frmAuditTrail w(f.db);
    EXPECT_EQ(w.windowTitle(), "Audit Trail");
    EXPECT_TRUE(w.optActions().first()->isChecked());
    EXPECT_TRUE(w.chkAll()->isChecked());
    EXPECT_EQ(w.dtpBetween()->date(), QDate(2001, 1, 1));
    EXPECT_EQ(w.dtpAnd()->date(), QDate(2026, 3, 14));
    EXPECT_EQ(w.lblMaximum()->text(), "Maximum = 2");
    w.Display();
    EXPECT_EQ(w.model()->rowCount(), 3);
    EXPECT_EQ(w.model()->columnCount(), 10);
    EXPECT_EQ(w.model()->headerData(0, Qt::Horizontal).toString(), "Audit ID");
    EXPECT_EQ(w.model()->headerData(9, Qt::Horizontal).toString(), "History ID");

    // Action button 4 widens the grid from 3 to 5 rows by adding the Add row for item 1 and the
    // Description edit of item 2.
    w.optActions().at(4)->click();
    EXPECT_EQ(w.model()->rowCount(), 5);
    w.resize(1100, 640);
    w.show();
    QTest::qWait(50);
    SaveScreenshot(&w, "frmAuditTrail");
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
}

// Both the date pickers and the Time Stamp column format through the current locale. The fixture
// and the window are built inside the loop, after TestLocale has set that case's locale.
TEST(frmAuditTrail, DatesAsTheUserReadsThem)
{
    const struct {
        QLocale::Language language;
        QLocale::Country country;
        QString pickers;
        QString stamp;
    } cases[] = {
        { QLocale::English, QLocale::UnitedStates, "3/14/2026", "3/14/2026 9:30:00 AM" },
        { QLocale::German, QLocale::Germany, "14.03.2026", "14.03.2026 09:30:00" },
    };
    for (const auto &c : cases) {
        const TestLocale locale(c.language, c.country);
        ViewerFixture f;
        frmAuditTrail w(f.db);
        w.Display();
        EXPECT_EQ(w.dtpAnd()->text(), c.pickers);
        ASSERT_GT(w.model()->rowCount(), 0);
        EXPECT_EQ(w.model()->headerData(2, Qt::Horizontal).toString(), "Time Stamp");
        EXPECT_EQ(w.model()->data(w.model()->index(0, 2)).toString(), c.stamp);
    }
}

// Turning "all" off leaves only ItemMaster checked, which shows its 1 deletion row. The window
// refuses to uncheck the last checked table. Turning History off after "all" clears the "all" box
// and drops the two History deletions, which leaves 1 row.
TEST(frmAuditTrail, TableBoxesFollowTheirRules)
{
    ViewerFixture f;
    frmAuditTrail w(f.db);
    w.chkAll()->click();
    EXPECT_EQ(checkedTables(w), QStringList { "ItemMaster" });
    EXPECT_EQ(w.model()->rowCount(), 1);
    w.chkTables().at(6)->click(); // Item Master off: nothing else left, so back on
    EXPECT_EQ(checkedTables(w), QStringList { "ItemMaster" });
    w.chkAll()->click();
    EXPECT_EQ(checkedTables(w), frmAuditTrail::tableNames());
    w.chkTables().at(3)->click(); // History off
    EXPECT_FALSE(w.chkAll()->isChecked());
    EXPECT_EQ(w.model()->rowCount(), 1);
}

// Items 0 and 3 are not in the file, so they raise 9015 and leave every box checked. Item 1
// narrows the boxes to History and ItemMaster, and the grid keeps its 3 rows. Item 2 exists, but
// under the deletion filter it has no rows, which gives 9014.
TEST(frmAuditTrail, ItemNumberChecksItsRange)
{
    ViewerFixture f;
    frmAuditTrail w(f.db);
    struct Case {
        QString typed;
        QList<long> messages;
        QStringList tables;
    };
    const QList<Case> cases = {
        { "0", { 9015 }, frmAuditTrail::tableNames() },
        { "3", { 9015 }, frmAuditTrail::tableNames() },
        { "1", {}, { "History", "ItemMaster" } },
    };
    for (const Case &c : cases) {
        f.ui.clear();
        w.txtItemNo()->setText(c.typed);
        emit w.txtItemNo()->editingFinished();
        EXPECT_EQ(f.ui.messageIds(), c.messages) << c.typed.toStdString();
        EXPECT_EQ(checkedTables(w), c.tables) << c.typed.toStdString();
    }
    EXPECT_EQ(f.ui.shown().isEmpty(), true);
    EXPECT_EQ(w.model()->rowCount(), 3);
    w.txtItemNo()->setText("2");
    emit w.txtItemNo()->editingFinished();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9014 });
}

// Action button 1 leaves only item 2's Description edit. The typed value is matched as literal
// text: "*" is a character, so "wrench 5*" and "h 5" match and "wrench*5" does not. The quoted
// text is also just text. An empty result raises 9014.
TEST(frmAuditTrail, ValueBoxesMatchTextAsTyped)
{
    ViewerFixture f;
    frmAuditTrail w(f.db);
    w.optActions().at(1)->click();
    ASSERT_EQ(w.model()->rowCount(), 1);
    const QList<std::pair<QString, int>> cases
        = { { "wrench 5*", 1 }, { "h 5", 1 }, { "wrench*5", 0 }, { "' OR ''='", 0 } };
    for (const auto &[typed, rows] : cases) {
        f.ui.clear();
        w.txtNewValue()->setText(typed);
        emit w.txtNewValue()->editingFinished();
        EXPECT_EQ(w.model()->rowCount(), rows) << typed.toStdString();
        EXPECT_EQ(f.ui.messageIds(), rows ? QList<long> {} : QList<long> { 9014 });
    }
}

// Undelete refuses with a message in each of these cases: no selection gives 9011, an Edit or Add
// row gives 9012, and a History deletion gives 9013. Only the ItemMaster deletion is restored.
// With Yes given, the window asks 801, reports 803, emits recordsRestored once with the table
// name, and restores both history rows. The grid then reloads to 8 rows.
TEST(frmAuditTrail, UndeleteRefusalsAndRestore)
{
    ViewerFixture f;
    frmAuditTrail w(f.db);
    QSignalSpy restored(&w, &frmAuditTrail::recordsRestored);
    w.optActions().at(4)->click();
    w.cmdUndelete()->click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9011 });

    const QList<std::pair<QString, long>> refusals = { { "Edit", 9012 }, { "Add", 9012 } };
    for (const auto &[action, message] : refusals) {
        f.ui.clear();
        f.select(w, f.rowOf(w, "ItemMaster", action));
        w.cmdUndelete()->click();
        EXPECT_EQ(f.ui.messageIds(), QList<long> { message });
    }
    f.ui.clear();
    f.select(w, f.rowOf(w, "History", "Delete"));
    w.cmdUndelete()->click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9013 });

    f.ui.clear();
    f.ui.answerMessage(AnsYes);
    f.select(w, f.rowOf(w, "ItemMaster", "Delete"));
    w.cmdUndelete()->click();
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 801, 803 }));
    ASSERT_EQ(restored.count(), 1);
    EXPECT_EQ(restored.first().first().toString(), "ItemMaster");
    EXPECT_EQ(f.count("SELECT Count(*) FROM History WHERE [Item No] = 1"), 2);
    EXPECT_EQ(w.model()->rowCount(), 8); // the grid shows the three "Undele" rows too
}

// The answer to 801 decides only whether the history rows come back: Yes restores 2 and No
// restores 0, while the item returns either way. Undeleting the same deletion again asks 801 once
// more and ends with 9010. The signal still fires only once and the item is not doubled. The
// question text is the 801 text followed by the item number.
TEST(frmAuditTrail, UndeleteAsksAboutTheHistoryFirstAndTellsWhatHappened)
{
    struct Case {
        int historyAnswer; // to 801
        bool twice; // the same deletion undeleted again
        QList<long> messages;
        qint64 historyRows;
    };
    const Case cases[] = {
        { AnsYes, false, { 801, 803 }, 2 },
        { AnsNo, false, { 801, 803 }, 0 },
        { AnsNo, true, { 801, 803, 801, 9010 }, 0 },
    };
    for (const Case &c : cases) {
        ViewerFixture f;
        frmAuditTrail w(f.db);
        QSignalSpy restored(&w, &frmAuditTrail::recordsRestored);
        w.optActions().at(4)->click();
        // The row is looked up again on each run because the grid reloads after a restore.
        for (int run = 0; run < (c.twice ? 2 : 1); ++run) {
            f.ui.answerMessage(c.historyAnswer);
            f.select(w, f.rowOf(w, "ItemMaster", "Delete"));
            w.cmdUndelete()->click();
        }
        EXPECT_EQ(f.ui.messageIds(), c.messages);
        EXPECT_EQ(f.ui.shown().first().text, GetMessage(801) + " 1?");
        EXPECT_EQ(restored.count(), 1);
        EXPECT_EQ(f.count("SELECT Count(*) FROM ItemMaster WHERE [Item No] = 1"), 1);
        EXPECT_EQ(f.count("SELECT Count(*) FROM History WHERE [Item No] = 1"), c.historyRows);
    }
}
