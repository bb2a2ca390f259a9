// The memo window over the current item of the main recordset.
#include "Messages.h"
#include "ReportLayout.h"
#include "ReportViewer.h"
#include "Screenshot.h"
#include "cApp.h"
#include "frmMemo.h"
#include "frmPrintMemo.h"
#include "itemwindows_Fixture.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace
{

struct MemoWindowTest : ItemWindowsFixture {
    // Defaults to item 2, the row these tests treat as current; it reads the stored Memo column
    // straight from ItemMaster, so checks see the data file and not the window's copy.
    QVariant memo(int itemNo = 2)
    {
        return value(QStringLiteral("SELECT Memo FROM ItemMaster WHERE [Item No] = ?"), { itemNo });
    }
    std::unique_ptr<frmMemo> open()
    {
        // The window is given the Memo value of whatever row the items recordset is on. Which item
        // it edits therefore depends on the last findItem positioning.
        return std::make_unique<frmMemo>(db, items, items.rs()->value(QStringLiteral("Memo")));
    }
};

TEST_F(MemoWindowTest, ShowsTheMemoAndSaveWritesItOnceWithItsAuditRow)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Memo Form"));
    EXPECT_EQ(window->txtMemo->toPlainText(), QStringLiteral("Calibrate at 20 C"));
    window->show();
    SaveScreenshot(window.get(), QStringLiteral("frmMemo"));
    QSignalSpy saved(window.get(), &frmMemo::memoSaved);
    window->txtMemo->setPlainText(QStringLiteral("Calibrate at 23 C"));
    EXPECT_TRUE(window->dataChanged());
    // Save is clicked twice: the test expects the stored memo and exactly one audit row, yet
    // memoSaved fires on both clicks. So a second Save with nothing changed must still signal but
    // must not write or audit again.
    QTest::mouseClick(window->cmdUpdate, Qt::LeftButton);
    QTest::mouseClick(window->cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(memo(), QVariant(QStringLiteral("Calibrate at 23 C")));
    // The single expected audit row names the table, item 2, the Memo field, then the old and the
    // new text, joined by '|'.
    EXPECT_EQ(audit(),
        QStringList {
            QStringLiteral("Edit|ItemMaster|2|Memo|Calibrate at 20 C|Calibrate at 23 C") });
    // After Save the window is no longer dirty yet stays open, which is what sets Save apart from
    // OK below.
    EXPECT_FALSE(window->dataChanged());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(saved.count(), 2);
    // Cancel after Save keeps what Save wrote.
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(memo(), QVariant(QStringLiteral("Calibrate at 23 C")));
}

// An emptied memo is stored as an empty string by Save but as null by OK; the two paths are
// checked with separate windows.
TEST_F(MemoWindowTest, ClearedMemoIsEmptyTextAfterSaveAndNullAfterOk)
{
    {
        // The inner braces destroy the first window before the second one opens on the same row.
        auto window = open();
        window->txtMemo->clear();
        window->cmdUpdate_Click();
        EXPECT_FALSE(memo().isNull());
        EXPECT_EQ(memo().toString(), QString());
    }
    // Puts the recordset back on item 2 before the second window opens, since open reads the Memo
    // of the current row.
    items.findItem(2);
    auto window = open();
    window->show();
    // The memo is already the empty string from the Save above, so the text is set and then
    // cleared to leave the window with an edit that ends empty.
    window->txtMemo->setPlainText(QStringLiteral("x"));
    window->txtMemo->clear();
    QTest::mouseClick(window->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(memo().isNull());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // One audit row in all, from the first save; the change from empty text to null on OK adds
    // none.
    EXPECT_EQ(audit().size(), 1);
}

TEST_F(MemoWindowTest, CancelWritesNothing)
{
    auto window = open();
    window->txtMemo->setPlainText(QStringLiteral("changed"));
    window->cmdCancel_Click();
    EXPECT_EQ(memo(), QVariant(QStringLiteral("Calibrate at 20 C")));
    EXPECT_TRUE(audit().isEmpty());
}

// Builds a memo of exactly 65536 characters from lines holding apostrophes and double quotes. Both
// the item row and the audit row's New Value must hold it whole, with no cutting or quote
// mangling.
TEST_F(MemoWindowTest, AMemoOf64KilobytesIsKeptWhole)
{
    QString big;
    // Lines are appended until the size reaches 64 * 1024; the last line can overrun, hence the
    // truncate.
    for (int i = 0; big.size() < 64 * 1024; ++i)
        big += QStringLiteral("Line %1: torque 5-60 Nm, 'checked' \"ok\"\n").arg(i);
    big.truncate(64 * 1024);
    // Item 1 is made current so that memo(1) reads back the row the window wrote.
    items.findItem(1);
    auto window = open();
    window->txtMemo->setPlainText(big);
    window->cmdOk_Click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(memo(1).toString(), big);
    ASSERT_EQ(audit().size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT [New Value] FROM [Audit Trail]")).toString(), big);
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
}

TEST_F(MemoWindowTest, AFailedAuditRowKeepsNothingAndTheWindowStaysOpen)
{
    // With audit writing broken, OK must undo the memo write in both the table and the recordset
    // and show a message. The window stays open with the typed text and its dirty state kept, so
    // nothing typed is lost.
    breakAudit();
    auto window = open();
    window->show();
    window->txtMemo->setPlainText(QStringLiteral("lost?"));
    QTest::mouseClick(window->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_FALSE(session.ui.messageIds().isEmpty());
    EXPECT_EQ(memo(), QVariant(QStringLiteral("Calibrate at 20 C")));
    EXPECT_EQ(
        items.rs()->value(QStringLiteral("Memo")), QVariant(QStringLiteral("Calibrate at 20 C")));
    EXPECT_EQ(window->txtMemo->toPlainText(), QStringLiteral("lost?"));
    EXPECT_TRUE(window->dataChanged());
}

TEST_F(MemoWindowTest, ConfirmChangesAsksFirstAndNoWritesNothing)
{
    // With ConfirmChanges on, Save first asks message 3509; a No answer writes nothing, and a
    // second Save answered Yes writes the new text.
    session.app->setConfirmChanges(true);
    auto window = open();
    window->txtMemo->setPlainText(QStringLiteral("asked"));
    // The answer is set before the click, as the question is asked during the click.
    session.ui.answerMessage(AnsNo);
    window->cmdUpdate_Click();
    EXPECT_EQ(session.ui.messageIds(), QList<long> { 3509 });
    EXPECT_EQ(memo(), QVariant(QStringLiteral("Calibrate at 20 C")));
    session.ui.answerMessage(AnsYes);
    window->cmdUpdate_Click();
    EXPECT_EQ(memo(), QVariant(QStringLiteral("asked")));
}

// Print opens the memo print-out of the current item, which shows the item's memo.
TEST_F(MemoWindowTest, PrintOpensTheMemoPrintOut)
{
    // Points the reports directory variable at resources/reports under the source directory, so
    // the print window loads its report layouts from the source tree.
    qputenv("CALIDORA_REPORTS_DIR",
        QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
            .filePath(QStringLiteral("resources/reports"))
            .toUtf8());
    session.app->setItemNo(2);
    auto window = open();
    QString caption, memoShown;
    // cmdPrint_Click opens a modal window and does not return until it closes. This zero-delay
    // timer runs inside that modal loop: it reads the caption and the text of every object in
    // every content band, each followed by '|', and closes the window so the click returns.
    QTimer::singleShot(0, [&] {
        auto *print = qobject_cast<frmPrintMemo *>(QApplication::activeModalWidget());
        // If no print window is the active modal widget, nothing is recorded and the expectations
        // below fail.
        if (!print)
            return;
        caption = print->windowTitle();
        if (const ReportLayout *layout = print->viewer()->reportLayout()) {
            for (const ContentBand &band : layout->content().bands) {
                const ReportSection &section = layout->content().section(band);
                for (int i = 0; i < section.objects.size(); ++i)
                    memoShown += layout->content().text(band, i) + QLatin1Char('|');
            }
        }
        print->close();
    });
    window->cmdPrint_Click();
    EXPECT_EQ(caption, QStringLiteral("Print Memo"));
    // The bars on both sides require the memo to be the whole text of one object, not part of a
    // longer one.
    EXPECT_TRUE(memoShown.contains(QStringLiteral("|Calibrate at 20 C|")))
        << memoShown.toStdString();
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
}

} // namespace
