/*
 * Tests HistoryPage and its HistoryModel, which show and edit the history rows of one item. The
 * fixture gives item 3 three history rows, loads them with GetHistory and clears recorded
 * messages, so each test sees only its own. The tests check the column layout and row order, and
 * colours and row pictures that depend on the clock and the item status. They also cover the
 * questions asked before a date cell is edited, checked and audited cell writes, the comment box
 * saved on validation, row insertion, and Tab leaving the comment box. Screenshots are saved along
 * the way.
 */
#include "Screenshot.h"
#include "HistoryModel.h"
#include "HistoryPage.h"
#include "ItemsFixture.h"
#include "Messages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
struct PageFixture : ItemsFixture {
    // page is declared before model, so it is built first and model can bind to the model the page
    // owns.
    HistoryPage page { db };
    HistoryModel &model = *page.model();

    PageFixture()
    {
        item(3);
        // The rows are listed newest first: row 0 is the one due 10 March 2026 with its comment
        // "At the lab", and row 2 is "Passed as found".
        row(3, QDate(2025, 9, 1), QDate(2025, 9, 2), {}, {}, QStringLiteral("Passed as found"));
        row(3, QDate(2025, 12, 1), QDate(2025, 12, 3), QDate(2025, 11, 20), QDate(2025, 12, 2));
        row(3, QDate(2026, 3, 10), {}, QDate(2026, 3, 9), {}, QStringLiteral("At the lab"));
        page.GetHistory(3, QStringLiteral("Active"));
        ui.clear();
    }
    // col finds a column by name; cell returns the display text of one cell.
    int col(const char *name) const { return model.column(QString::fromLatin1(name)); }
    QString cell(int r, const char *name) const
    {
        return model.data(model.index(r, col(name))).toString();
    }
};
} // namespace

TEST(HistoryPage, GridInTableOrderWithColours)
{
    PageFixture f;
    // The model tester stops the test on any inconsistency in the model.
    QAbstractItemModelTester tester(
        &f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(f.model.rowCount(), 3);
    EXPECT_EQ(f.model.columns().first(), QStringLiteral("Item No"));
    EXPECT_EQ(f.model.columns().last(), QStringLiteral("ID"));
    EXPECT_EQ(f.model.columnCount(), 16);
    // Under the fixture's clock, row 0 is due on 10 March 2026 with no done date, so column 3 is
    // red, its picture is PASTDUE and OutRole is set; row 1 gets neither.
    EXPECT_EQ(f.cell(0, "Date Due"), ShortDateText(QDate(2026, 3, 10)));
    EXPECT_EQ(
        f.model.data(f.model.index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(f.model.data(f.model.index(0, 0), HistoryModel::RowPictureRole).toString(),
        QStringLiteral("PASTDUE"));
    EXPECT_TRUE(f.model.data(f.model.index(0, 0), HistoryModel::OutRole).toBool());
    EXPECT_FALSE(f.model.data(f.model.index(1, 0), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(f.model.data(f.model.index(1, 0), HistoryModel::OutRole).toBool());
    EXPECT_EQ(f.page.commentBox()->toPlainText(), QStringLiteral("At the lab"));

    f.page.resize(900, 300);
    f.page.show();
    f.page.grid()->setCurrentIndex(f.model.index(2, 0));
    SaveScreenshot(&f.page, QStringLiteral("HistoryPage_pastdue"));

    // With the clock on 6 March 2026 the same due date is four days ahead, so the row turns near
    // due: amber and CAUTION.
    Clock::set(QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    f.page.GetHistory(3, QStringLiteral("Active"));
    EXPECT_EQ(
        f.model.data(f.model.index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(208, 157, 0));
    EXPECT_EQ(f.model.data(f.model.index(0, 0), HistoryModel::RowPictureRole).toString(),
        QStringLiteral("CAUTION"));
    f.page.resize(900, 300);
    f.page.show();
    f.page.grid()->setCurrentIndex(f.model.index(2, 0));
    SaveScreenshot(&f.page, QStringLiteral("HistoryPage"));
    // For a retired item the due date is not coloured at all.
    f.page.GetHistory(3, QStringLiteral("Retired"));
    EXPECT_FALSE(f.model.data(f.model.index(0, 3), Qt::ForegroundRole).isValid());
}

TEST(HistoryPage, DateCellsAskBeforeEditing)
{
    PageFixture f;
    const QModelIndex done = f.model.index(1, f.col("Date Done"));
    // Each Date Done request asks message 3510: answer 2 refuses, 6 opens the tutorial page
    // through a shell call and refuses, and 7 allows the edit.
    f.ui.answerMessage(2); // Cancel
    EXPECT_FALSE(f.model.requestEdit(done));
    f.ui.answerMessage(6); // Yes: the tutorial
    EXPECT_FALSE(f.model.requestEdit(done));
    f.ui.answerMessage(7); // No: edit anyway
    EXPECT_TRUE(f.model.requestEdit(done));
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 3510, 3510, 3510 }));
    EXPECT_EQ(f.ui.shownOf(UiKind::Shell).size(), 1);
    EXPECT_TRUE(f.ui.shownOf(UiKind::Shell)
                    .first()
                    .text.endsWith(QStringLiteral("/tutorials/RecordActionItem.htm")));
    f.ui.clear();
    // Certificate No is editable without a question, By and ID never are, and a locked model
    // refuses everything without any message.
    EXPECT_TRUE(f.model.requestEdit(f.model.index(1, f.col("Certificate No"))));
    EXPECT_FALSE(f.model.requestEdit(f.model.index(1, f.col("By"))));
    EXPECT_FALSE(f.model.requestEdit(f.model.index(1, f.col("ID"))));
    f.model.setLocked(true);
    EXPECT_FALSE(f.model.requestEdit(f.model.index(1, f.col("Certificate No"))));
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
}

TEST(HistoryPage, CellUpdatesAreCheckedWrittenAndAudited)
{
    PageFixture f;
    const QModelIndex done = f.model.index(1, f.col("Date Done"));
    // Text that is not a date is refused with 9072 and the cell keeps its old date.
    EXPECT_FALSE(f.model.setData(done, QStringLiteral("yesterday")));
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9072 });
    EXPECT_EQ(f.cell(1, "Date Done"), ShortDateText(QDate(2025, 12, 3)));

    f.ui.clear();
    // Answering 7 to the save question 3509 drops the change.
    f.ui.answerMessage(7); // do not save
    EXPECT_FALSE(f.model.setData(done, ShortDateText(QDate(2025, 12, 4))));
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 3509 });

    f.ui.clear();
    // Three answers are queued for the three accepted edits; the refused "lots" shows 9075 and
    // asks nothing, so it uses no answer, as the message order shows.
    for (int save = 0; save < 3; ++save)
        f.ui.answerMessage(AnsYes); // "Save changes?" of each accepted change
    EXPECT_TRUE(f.model.setData(done, ShortDateText(QDate(2025, 12, 4))));
    EXPECT_TRUE(f.model.setData(f.model.index(1, f.col("Certificate No")), QStringLiteral("C-77")));
    EXPECT_FALSE(f.model.setData(f.model.index(1, f.col("Actual Cost")), QStringLiteral("lots")));
    EXPECT_TRUE(f.model.setData(f.model.index(1, f.col("Actual Cost")), QStringLiteral("40")));
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 3509, 3509, 9075, 3509 }));
    const qint64 id = f.model.value(1, QStringLiteral("ID")).toLongLong();
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Date Done] FROM History WHERE ID = ?"), { id })
                  .toDate(),
        QDate(2025, 12, 4));
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Actual Cost] FROM History WHERE ID = ?"), { id })
                  .toDouble(),
        40.0);
    // Each write adds one audit line of action, column, old and new value; the certificate and
    // cost had no old value.
    EXPECT_EQ(f.audit(),
        (QStringList {
            QStringLiteral("Edit|Date Done|%1|%2")
                .arg(ShortDateText(QDate(2025, 12, 3)), ShortDateText(QDate(2025, 12, 4))),
            QStringLiteral("Edit|Certificate No||C-77"), QStringLiteral("Edit|Actual Cost||40") }));
}

TEST(HistoryPage, CommentBoxSavesOnLeaving)
{
    PageFixture f;
    // With confirmation off, selecting row 2 loads its comment; validating unchanged text writes
    // nothing, and changed text is written with one audit line.
    f.app->setConfirmChanges(0);
    f.page.grid()->setCurrentIndex(f.model.index(2, 0));
    EXPECT_EQ(f.page.commentBox()->toPlainText(), QStringLiteral("Passed as found"));
    EXPECT_TRUE(f.page.txtComment_Validate()); // nothing changed: nothing written
    f.page.commentBox()->setPlainText(QStringLiteral("Passed as found, seal renewed"));
    EXPECT_TRUE(f.page.txtComment_Validate());
    EXPECT_EQ(f.audit(),
        QStringList {
            QStringLiteral("Edit|Comment|Passed as found|Passed as found, seal renewed") });
    EXPECT_EQ(f.page.commentBox()->toPlainText(), QStringLiteral("Passed as found, seal renewed"));

    // With confirmation on, answering 7 keeps the cleared text from being written, and validation
    // reports false.
    f.app->setConfirmChanges(1);
    f.page.commentBox()->setPlainText(QString());
    f.ui.answerMessage(7);
    EXPECT_FALSE(f.page.txtComment_Validate());
    EXPECT_EQ(f.audit().size(), 1);
}

TEST(HistoryPage, InsertRow)
{
    PageFixture f;
    // Insertion asks 8002 first: answer 7 leaves three rows; Yes adds a row dated today with the
    // fixed comment, audits it as an add and reloads the grid to four rows.
    f.ui.answerMessage(7);
    f.page.cmdInsertRow_Click();
    EXPECT_EQ(f.historyRows(3), 3);
    f.ui.answerMessage(AnsYes);
    f.page.cmdInsertRow_Click();
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 8002, 8002 }));
    EXPECT_EQ(f.historyRows(3), 4);
    EXPECT_EQ(f.count(QStringLiteral(
                          "SELECT Count(*) FROM History WHERE [Comment] = 'Row added manually' "
                          "AND [By] = 'Pat Tester' AND [Date Done] = ?"),
                  { ItemsFixture::today() }),
        1);
    EXPECT_EQ(f.audit(), QStringList { QStringLiteral("Add|N/A|N/A|N/A") });
    EXPECT_EQ(f.model.rowCount(), 4);
}

// Item 4 has no history, so after the Yes answer message 3021 follows and no row is added.
TEST(HistoryPage, InsertRowWithoutHistoryAddsNothing)
{
    ItemsFixture f;
    f.item(4);
    HistoryPage page(f.db);
    page.GetHistory(4, QStringLiteral("Active"));
    f.ui.answerMessage(AnsYes);
    page.cmdInsertRow_Click();
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 8002, 3021 }));
    EXPECT_EQ(f.historyRows(4), 0);
}

TEST(HistoryPage, TabLeavesTheCommentBox)
{
    PageFixture f;
    f.page.show();
    // Focus arrives through the event loop, so the test waits up to two seconds for it.
    QApplication::setActiveWindow(&f.page);
    QPlainTextEdit *comment = f.page.commentBox();
    comment->setReadOnly(false);
    comment->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return comment->hasFocus(); }, 2000));
    const QString before = comment->toPlainText();
    // Tab must move focus out of the box rather than insert a tab character into the text.
    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_EQ(comment->toPlainText(), before);
    EXPECT_FALSE(comment->hasFocus());
}
