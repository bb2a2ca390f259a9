// Find, memo and file links as the main window offers them, over a demo data file.
#include "Screenshot.h"
#include "Clock.h"
#include "DemoData.h"
#include "ImageList.h"
#include "ItemFormPage.h"
#include "ItemLinksModel.h"
#include "ItemLinksPanel.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "TestSession.h"
#include "frmCalidora.h"
#include "frmFindForm.h"
#include "frmMemo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

struct MainWindowSession : DataFileSession {
    Database db;
    MainWindowSession()
    {
        // The clock and the demo's today are set to the same day, so the demo data and the
        // window's date work agree across runs.
        Clock::set(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        db.open(dataPath(), password);
        DemoOptions options;
        options.items = 20;
        options.seed = 7;
        options.today = QDate(2026, 6, 15);
        DemoData::fill(db, options);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserFullName(QStringLiteral("Ann Example"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
        app->setConfirmChanges(false);
    }
    // Puts the clock back so later tests see real time.
    ~MainWindowSession() { Clock::reset(); }

    QString file(const QString &name) const
    {
        // Makes the Documents folder under the data folder if absent and writes a short file
        // there, so link paths point at real files.
        const QString path = dataFolder() + QStringLiteral("/Documents/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write("data");
        return path;
    }
};

QImage picture(const QIcon &icon)
{
    return icon.pixmap(20, 20).toImage();
}

// Mimics a drag from a file manager: a drag-enter, then a drop carrying the file's URL, both at
// the viewport's centre.
void dropOn(QWidget *viewport, const QString &path)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

TEST(FormViewLinks, AFileDroppedWhileUnlockedOpensThroughTheShellOnceLocked)
{
    MainWindowSession s;
    frmCalidora w(&s.db);
    w.load();
    w.show();
    ItemLinksPanel *links = w.linksPanel();
    ASSERT_NE(links, nullptr);
    // Browse stays off while the form is locked; unlocking with cmdEdit turns it on.
    EXPECT_FALSE(links->cmdBrowse->isEnabled());
    QTest::mouseClick(w.lowerButton(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_TRUE(w.formPage()->isUnlocked());
    EXPECT_TRUE(links->cmdBrowse->isEnabled());
    const QString manual = s.file(QStringLiteral("Torque wrench manual.pdf"));
    dropOn(links->lxGridLinks->viewport(), manual);
    // Queues the path the open-file question returns, so Browse adds this picture as the second
    // link.
    s.ui.answerFile(s.file(QStringLiteral("calibration photo.png")));
    QTest::mouseClick(links->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(links->model()->rowCount(), 2);
    QTest::mouseClick(w.lowerButton(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_FALSE(w.formPage()->isUnlocked());
    // Once locked, links can no longer be deleted.
    EXPECT_FALSE(links->cmdLinkDelete->isEnabled());

    // Moving away and back shows the item's links again.
    const long item = w.currentItem();
    // Button 0 moves to an item with no links and button 3 back to this one, whose two links are
    // loaded again.
    w.cmdMove_Click(0);
    EXPECT_EQ(links->model()->rowCount(), 0);
    w.cmdMove_Click(3);
    ASSERT_EQ(w.currentItem(), item);
    ASSERT_EQ(links->model()->rowCount(), 2);
    // The test does not rely on the order of rows, so the manual's row is looked up.
    int row = links->model()->linkAt(0) == manual ? 0 : 1;
    ASSERT_EQ(links->model()->linkAt(row), manual);
    QTableView *grid = links->lxGridLinks;
    const QRect cell = grid->visualRect(links->model()->index(row, ItemLinksModel::Link));
    // Clicking the link cell of a locked form asks the shell to open the file once, with no
    // message shown.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(s.ui.shownOf(UiKind::Shell).size(), 1);
    EXPECT_EQ(s.ui.shownOf(UiKind::Shell)[0].text, manual);
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
    SaveScreenshot(&w, QStringLiteral("frmCalidora-FormView-links"));
}

TEST(FindCommand, OpensTheModelessFindWindowWhichMovesTheMainWindow)
{
    MainWindowSession s;
    frmCalidora w(&s.db);
    w.load();
    w.show();
    QApplication::setActiveWindow(&w);
    // Button 0 sets the record the search runs from; Next must then stop on item 7, the first
    // whose Item No is at least 7.
    w.cmdMove_Click(0);
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_FIND"));
    frmFindForm *find = w.findWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal());
    // Rows of the find window's field list follow the recordset's field indexes, so the Item No
    // row is chosen by its index.
    const Recordset &rs = *w.items()->rs();
    find->lstFields->setCurrentRow(rs.fieldIndex(QStringLiteral("Item No")));
    find->lstOperators->setCurrentRow(3); // >=
    find->txtExpression->setText(QStringLiteral("7"));
    QTest::mouseClick(find->cmdFindAction[frmFindForm::Next], Qt::LeftButton);
    EXPECT_EQ(w.currentItem(), 7);
    EXPECT_TRUE(w.formPage()->lblFields0()->text().endsWith(QStringLiteral(" 7")));
    // Next moves on to 8, the next match, and Prev goes back to 7.
    QTest::mouseClick(find->cmdFindAction[frmFindForm::Next], Qt::LeftButton);
    EXPECT_EQ(w.currentItem(), 8);
    QTest::mouseClick(find->cmdFindAction[frmFindForm::Prev], Qt::LeftButton);
    EXPECT_EQ(w.currentItem(), 7);
    SaveScreenshot(find, QStringLiteral("frmFindForm-over-main-window"));
    QTest::mouseClick(find->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(find->isVisible());
    // Cancel hides the modeless window and activity returns to the main window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.command(QStringLiteral("EDIT_FIND"))->shortcut(), QKeySequence(QKeySequence::Find));
    QApplication::setActiveWindow(&w);
    w.formPage()->txtFields(3)->setFocus();
    // Ctrl+F from a box runs EDIT_FIND again, which shows the same window with the last expression
    // kept.
    QTest::keyClick(w.formPage()->txtFields(3), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.findWindow(), find);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->txtExpression->text(), QStringLiteral("7"));
}

TEST(MemoCommand, TheToolBarPictureFollowsTheMemo)
{
    MainWindowSession s;
    // Every memo is emptied so the command starts with the plain MEMO picture.
    s.db.execute(QStringLiteral("UPDATE ItemMaster SET Memo = ?"), { QVariant() });
    frmCalidora w(&s.db);
    w.load();
    w.show();
    QAction *memo = w.command(QStringLiteral("EDIT_MEMO"));
    EXPECT_EQ(picture(memo->icon()), picture(imgListMain().icon(QStringLiteral("MEMO"))));
    // Queues filling the modal memo window and pressing OK, then runs the command, which returns
    // after OK closes the window.
    const auto runMemo = [&](const QString &text) {
        QTimer::singleShot(0, [text] {
            auto *window = qobject_cast<frmMemo *>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            window->txtMemo->setPlainText(text);
            QTest::mouseClick(window->cmdOk, Qt::LeftButton);
        });
        w.CmdBar_ButtonClick(QStringLiteral("EDIT_MEMO"));
    };
    runMemo(QStringLiteral("Send to the agency with its case."));
    // A memo with text gives the MEMO! picture and shows in the form's memo box; emptying it
    // brings back MEMO.
    EXPECT_EQ(picture(memo->icon()), picture(imgListMain().icon(QStringLiteral("MEMO!"))));
    EXPECT_EQ(w.formPage()->memoBox()->toPlainText(),
        QStringLiteral("Send to the agency with its case."));
    runMemo(QString());
    EXPECT_EQ(picture(memo->icon()), picture(imgListMain().icon(QStringLiteral("MEMO"))));
}

} // namespace
