// The main window frame: command table, menus, status bar, views, security and the start-up
// checks, driven offscreen over a real data file.
#include "TestSession.h"

#include "Clock.h"
#include "CommandTable.h"
#include "DemoData.h"
#include "HistoryModel.h"
#include "HistoryPage.h"
#include "ImageList.h"
#include "ItemFormPage.h"
#include "ItemTreeModel.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "MainStatusBar.h"
#include "Messages.h"
#include "NavigationRow.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "Startup.h"
#include "SuperFindPage.h"
#include "frmCalidora.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

TEST(CommandTable, EveryBarEntryIsACommandWithAPicture)
{
    QStringList seen;
    for (const CommandDef &c : CommandTable::commands()) {
        EXPECT_FALSE(seen.contains(c.key)) << "duplicate key " << c.key.toStdString();
        seen << c.key;
        if (!c.picture.isEmpty()) {
            EXPECT_FALSE(imgListMain().pixmap(c.picture, 16).isNull()) << c.picture.toStdString();
        }
    }
    for (const BarDef &bar : CommandTable::bars())
        for (const QString &key : bar.commands)
            EXPECT_NE(CommandTable::command(key), nullptr)
                << bar.key.toStdString() << ": " << key.toStdString();
    // Each menu title opens the bar of its name followed by "_MENU"; the plug-ins fill their
    // own menu when they load.
    for (const QString &title : CommandTable::bar(QStringLiteral("MENU"))->commands)
        if (title != QLatin1String("PLUGINS")) {
            EXPECT_NE(CommandTable::bar(title + QStringLiteral("_MENU")), nullptr);
        }
    EXPECT_EQ(CommandTable::command(QStringLiteral("EDIT_UNLOCK"))->caption,
        QStringLiteral("&Edit Fields && Grid"));
    EXPECT_EQ(CommandTable::command(QStringLiteral("TOOLS_COMPACT-REPAIR_DATABASE"))->picture,
        QStringLiteral("GEAR"));
}

TEST(Startup, StatusReportCommandLine)
{
    const struct {
        QStringList args;
        bool statusReport;
    } cases[] = {
        { { QStringLiteral("-StatusReport") }, true },
        { { QStringLiteral("  -StatusReport  ") }, true },
        { {}, false },
        { { QStringLiteral("-statusreport") }, false },
        { { QStringLiteral("-StatusReport"), QStringLiteral("now") }, false },
        { { QStringLiteral("-StatusReportX") }, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsStatusReportCommand(c.args), c.statusReport) << c.args.join('|').toStdString();
}

struct FrameSession : DataFileSession {
    Database db;
    FrameSession()
    {
        db.open(dataPath(), password);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserFullName(QStringLiteral("Ann Example"));
    }
};

TEST(frmCalidora, LoadsWithCaptionStatusBarAndLastView)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    s.app->SaveSetting(
        QStringLiteral("StartUp"), QStringLiteral("LastView"), QStringLiteral("VIEW_HISTORY"));
    frmCalidora w(&s.db);
    w.load();
    EXPECT_EQ(w.windowTitle(),
        QStringLiteral("Northwind Metrology - Calidora Calibration and Maintenance"));
    EXPECT_EQ(w.currentView(), QStringLiteral("VIEW_HISTORY"));
    EXPECT_TRUE(w.command(QStringLiteral("VIEW_HISTORY"))->isChecked());
    MainStatusBar *bar = w.statusPanels();
    EXPECT_EQ(bar->panelText(QStringLiteral("PASTDUE")), QStringLiteral("Past Due Items: 0  "));
    EXPECT_EQ(bar->panelPicture(QStringLiteral("PASTDUE")), QStringLiteral("NOPASTDUE"));
    EXPECT_EQ(bar->panelText(QStringLiteral("USER")), QStringLiteral("User: Ann Example  "));
    EXPECT_TRUE(bar->panelText(QStringLiteral("DIR")).endsWith(QStringLiteral("calidora.mdb")));
    EXPECT_TRUE(s.ui.messageIds().isEmpty());

    w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    w.close();
    EXPECT_EQ(s.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("LastView")),
        QStringLiteral("VIEW_TABULAR"));
}

TEST(frmCalidora, FirstStartAsksForCompanyAndOpensHelpOnce)
{
    FrameSession s;
    s.app->setCompanyName(QString());
    s.app->SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("True"));
    s.ui.answerInput(QStringLiteral("Acme Gauges"));
    {
        frmCalidora w(&s.db);
        w.load();
        EXPECT_EQ(s.app->CompanyName(), QStringLiteral("Acme Gauges"));
        ASSERT_EQ(s.ui.shownOf(UiKind::Input).size(), 1);
        EXPECT_EQ(s.ui.shownOf(UiKind::Input)[0].text, GetMessage(3518));
        ASSERT_EQ(s.ui.shownOf(UiKind::Help).size(), 1);
        EXPECT_EQ(s.ui.shownOf(UiKind::Help)[0].number, 154);
    }
    s.ui.clear();
    frmCalidora again(&s.db);
    again.load();
    EXPECT_TRUE(s.ui.shownOf(UiKind::Help).isEmpty());
    EXPECT_TRUE(s.ui.shownOf(UiKind::Input).isEmpty());
}

TEST(frmCalidora, SecurityLevelSwitchesCommands)
{
    const struct {
        const char *level;
        bool users;
        bool add;
    } cases[] = {
        { "Administrator", true, true },
        { "Power User", false, true },
        { "User", false, false },
    };
    for (const auto &c : cases) {
        FrameSession s;
        s.app->setUserSecurityLevel(QString::fromLatin1(c.level));
        frmCalidora w(&s.db);
        w.load();
        EXPECT_EQ(
            w.command(QStringLiteral("TOOLS_ADMINISTER_USERS_AND_PASSWORDS"))->isEnabled(), c.users)
            << c.level;
        EXPECT_EQ(w.command(QStringLiteral("EDIT_ADD_NEW_ITEM"))->isEnabled(), c.add) << c.level;
        EXPECT_TRUE(w.command(QStringLiteral("HELP_HELP"))->isEnabled()) << c.level;
    }
}

TEST(frmCalidora, CommandsRunOrSayTheyAreNotAvailable)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    frmCalidora w(&s.db);
    w.load();
    w.CmdBar_ButtonClick(QStringLiteral("HELP_TECHNICAL_SUPPORT"));
    ASSERT_FALSE(s.ui.shownOf(UiKind::Help).isEmpty());
    EXPECT_EQ(s.ui.shownOf(UiKind::Help).last().number, 5);
    w.CmdBar_ButtonClick(QStringLiteral("HELP_REVISION_HISTORY"));
    EXPECT_EQ(
        s.ui.shownOf(UiKind::Shell).last().text, GetMessage(9200) + GetMessage(9205));
    w.CmdBar_ButtonClick(QStringLiteral("REP_LABELS"));
    ASSERT_NE(s.ui.lastMessage(), nullptr);
    EXPECT_TRUE(s.ui.lastMessage()->description.contains(QStringLiteral("\"Labels\"")));
}

TEST(frmCalidora, ExitMakesABackupAndCloseBoxDoesNot)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    {
        frmCalidora w(&s.db);
        w.load();
        w.close();
    }
    EXPECT_FALSE(QFile::exists(s.backups() + QStringLiteral("/calidora(1).bak")));
    frmCalidora w(&s.db);
    w.load();
    w.CmdBar_ButtonClick(QStringLiteral("FILE_EXIT"));
    EXPECT_TRUE(QFile::exists(s.backups() + QStringLiteral("/calidora(1).bak")));
}

struct DemoFrame : FrameSession {
    DemoFrame()
    {
        Clock::set(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        DemoOptions options;
        options.items = 20;
        options.seed = 7;
        options.today = QDate(2026, 6, 15);
        DemoData::fill(db, options);
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
    }
    ~DemoFrame() { Clock::reset(); }
};

TEST(frmCalidora, MovesAndGoToShowTheItemAndItsHistory)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    const long last
        = s.db.scalar(QStringLiteral("SELECT Max([Item No]) FROM ItemMaster")).toLongLong();
    const long first
        = s.db.scalar(QStringLiteral("SELECT Min([Item No]) FROM ItemMaster")).toLongLong();
    EXPECT_EQ(w.currentItem(), last);
    EXPECT_EQ(s.app->ItemNo(), last);
    w.cmdMove_Click(1); // next at the end stays
    EXPECT_EQ(w.currentItem(), last);
    w.cmdMove_Click(0);
    EXPECT_EQ(w.currentItem(), first);
    w.cmdMove_Click(2); // previous at the start stays
    EXPECT_EQ(w.currentItem(), first);
    w.cmdMove_Click(1);
    EXPECT_GT(w.currentItem(), first);

    const QString description = s.db.scalar(QStringLiteral("SELECT Description FROM ItemMaster "
                                                           "WHERE [Item No] = ?"),
                                        { qint64(first) })
                                    .toString();
    s.ui.answerInput(QString::number(first));
    w.cmdGoTo_Click();
    EXPECT_EQ(w.currentItem(), first);
    EXPECT_EQ(w.formPage()->fieldText(1), description);

    s.ui.answerInput(QStringLiteral("99999"));
    w.cmdGoTo_Click();
    EXPECT_EQ(w.currentItem(), first);
    EXPECT_EQ(s.ui.messageIds().last(), 9091);
    EXPECT_EQ(s.ui.lastMessage()->description, QStringLiteral("99999 ") + GetMessage(9091));

    s.ui.answerInput(QStringLiteral("-3"));
    w.cmdGoTo_Click();
    EXPECT_EQ(s.ui.messageIds().last(), 9090);
    EXPECT_EQ(w.currentItem(), first);
}

TEST(frmCalidora, SortBoxOrdersTheItemsAndTheStatusLineSaysSo)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    QComboBox *sort = w.cboSortBy();
    EXPECT_TRUE(sort->isEnabled());
    EXPECT_EQ(sort->currentText(), QStringLiteral("Item No"));
    EXPECT_GE(sort->findText(QStringLiteral("Date Acquired")), 0);
    EXPECT_GE(sort->findText(QStringLiteral("User Field 4")), 0);

    sort->setCurrentText(QStringLiteral("Description"));
    w.FillPrimaryRS();
    const QVariant lastByDescription = s.db.scalar(QStringLiteral(
        "SELECT [Item No] FROM ItemMaster ORDER BY Description DESC, [Item No] DESC"));
    EXPECT_EQ(w.currentItem(), lastByDescription.toLongLong());
    const QString line = w.navigationRow()->lblStatus()->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("     Viewing Item Number: ")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" contains 20 records sorted by Description.")))
        << line.toStdString();
    EXPECT_EQ(w.navigationRow()->Slider1()->maximum(), 20);
    EXPECT_EQ(w.navigationRow()->Slider1()->value(), 20);

    // The slider's position k is the k-th item in the order of the sort box.
    w.Slider1_Scroll(1);
    const QVariant firstByDescription = s.db.scalar(
        QStringLiteral("SELECT [Item No] FROM ItemMaster ORDER BY Description, [Item No]"));
    EXPECT_EQ(w.currentItem(), firstByDescription.toLongLong());
    EXPECT_EQ(w.navigationRow()->Slider1()->value(), 1);

    sort->setCurrentText(QStringLiteral("Date Acquired"));
    w.FillPrimaryRS();
    EXPECT_EQ(w.items()->sortField(), QStringLiteral("Date Acquired"));
}

TEST(frmCalidora, DeleteAsksRecordsAndMovesOn)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    w.cmdMove_Click(0);
    const long first = w.currentItem();
    const qint64 history
        = s.db.scalar(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ?"),
                  { qint64(first) })
              .toLongLong();
    ASSERT_GT(history, 0);

    s.ui.answerMessage(AnsNo);
    w.cmdDelete_Click();
    EXPECT_EQ(s.ui.messageIds().last(), 3505);
    EXPECT_EQ(
        s.ui.lastMessage()->description, GetMessage(3505) + QStringLiteral(" %1?").arg(first));
    EXPECT_EQ(w.currentItem(), first);

    s.ui.answerMessage(AnsYes);
    w.cmdDelete_Click();
    EXPECT_TRUE(s.db.scalar(QStringLiteral("SELECT [Item No] FROM ItemMaster WHERE [Item No] = ?"),
                        { qint64(first) })
                    .isNull());
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ?"),
                      { qint64(first) })
                  .toLongLong(),
        0);
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = "
                                         "'Delete' AND [Record ID] = ?"),
                      { QString::number(first) })
                  .toLongLong(),
        history + 1);
    EXPECT_GT(w.currentItem(), first) << "the next item is shown";
    EXPECT_EQ(w.items()->count(), 19);

    // The last item deleted: the new last one is shown.
    w.cmdMove_Click(3);
    const long last = w.currentItem();
    s.ui.answerMessage(AnsYes);
    w.cmdDelete_Click();
    EXPECT_LT(w.currentItem(), last);
    EXPECT_EQ(w.items()->position(), 18);
}

TEST(frmCalidora, DeleteRefusedWhileTheItemHasLinks)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    const long item = w.currentItem();
    s.db.execute(QStringLiteral("INSERT INTO [Item Links] ([Item No], Link) VALUES (?, ?)"),
        { qint64(item), QStringLiteral("/tmp/drawing.pdf") });
    s.ui.answerMessage(AnsYes);
    w.cmdDelete_Click();
    EXPECT_EQ(s.ui.messageIds().last(), 9134);
    EXPECT_TRUE(s.ui.lastMessage()->description.startsWith(GetMessage(9134) + QLatin1Char(' ')));
    EXPECT_EQ(w.currentItem(), item);
    EXPECT_GT(s.db.scalar(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ?"),
                      { qint64(item) })
                  .toLongLong(),
        0)
        << "the history stays with the item";
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = "
                                         "'Delete'"))
                  .toLongLong(),
        0);
}

TEST(frmCalidora, DeleteOnTheHistoryPageDeletesTheRow)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    const long item = w.currentItem();
    auto rows = [&] {
        return s.db
            .scalar(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ?"),
                { qint64(item) })
            .toLongLong();
    };
    const qint64 before = rows();
    w.ViewPage(QStringLiteral("VIEW_HISTORY"));
    // An older, completed row (the open due row is the first).
    QTableView *grid = w.historyPage()->grid();
    grid->setCurrentIndex(w.historyPage()->model()->index(int(before) - 1, 0));
    s.ui.answerMessage(AnsYes);
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_DELETE_ITEM"));
    EXPECT_EQ(s.ui.messageIds().last(), 3507);
    EXPECT_EQ(rows(), before - 1);
    EXPECT_EQ(w.historyPage()->model()->rowCount(), before - 1);
    EXPECT_EQ(w.currentItem(), item);
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = "
                                         "'Delete' AND [Table Name] = 'History'"))
                  .toLongLong(),
        1);
}

TEST(frmCalidora, EmptyItemTableNeitherEditsNorDeletes)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    frmCalidora w(&s.db);
    w.load();
    EXPECT_EQ(w.currentItem(), 0);
    for (int i = 0; i < 4; ++i)
        w.cmdMove_Click(i);
    w.Slider1_Scroll(1);
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_UNLOCK"));
    EXPECT_EQ(s.ui.messageIds().last(), 9097);
    EXPECT_FALSE(w.formPage()->isUnlocked());
    EXPECT_TRUE(w.formPage()->txtFields(1)->isReadOnly());
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    EXPECT_EQ(w.gridPage()->model()->rowCount(), 0);
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_FORM_VIEW"));
    w.cmdDelete_Click();
    EXPECT_EQ(s.ui.messageIds().last(), 9095);
    EXPECT_TRUE(w.navigationRow()->lblStatus()->text().isEmpty());
}

TEST(frmCalidora, DataFolderWithoutFilesOffersToLookForTheDataFile)
{
    FrameSession s;
    const QString empty = s.dir.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    s.app->setDataPath(empty);
    s.ui.answerInput(QString()); // no company name in the new folder's settings: left empty
    s.ui.answerMessage(AnsNo);
    frmCalidora w(&s.db);
    w.load();
    ASSERT_FALSE(s.ui.messageIds().isEmpty());
    EXPECT_EQ(s.ui.messageIds().last(), 9100);
    EXPECT_EQ(s.ui.lastMessage()->description, empty + QLatin1Char(' ') + GetMessage(9100));
    EXPECT_FALSE(w.isVisible());
}

TEST(frmCalidora, AltWithAMenuLetterOpensThatMenu)
{
    FrameSession s;
    frmCalidora w(&s.db);
    w.load();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        Qt::Key key;
        const char *menu;
    } cases[] = { { Qt::Key_F, "FILE" }, { Qt::Key_E, "EDIT" }, { Qt::Key_C, "ACTIONS" },
        { Qt::Key_V, "VIEW" }, { Qt::Key_R, "REPORTS" }, { Qt::Key_T, "TOOLS" },
        { Qt::Key_H, "HELP" } };
    for (const auto &c : cases) {
        QTest::keyClick(&w, c.key, Qt::AltModifier);
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << c.menu;
        EXPECT_EQ(popup->objectName(), QString::fromLatin1(c.menu));
        popup->close();
    }
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no plug-ins, no Plugins menu";
}

TEST(frmCalidora, SuperFindGroupsByCustodianAndShowsTheClickedItem)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    SuperFindPage *page = w.superFindPage();
    EXPECT_EQ(page->grouping(), QStringLiteral("Custodian"));
    ItemTreeModel *tree = page->model();
    const QModelIndex root = tree->rootIndex();
    ASSERT_GT(tree->rowCount(root), 0);
    w.cmdMove_Click(3);
    const long last = w.currentItem();
    const QString custodian
        = s.db.scalar(QStringLiteral("SELECT Custodian FROM ItemMaster WHERE [Item No] = ?"),
                  { qint64(last) })
              .toString();
    const QModelIndex value = tree->find(root, custodian);
    ASSERT_TRUE(value.isValid());
    page->tvItems_ItemClick(value);
    ASSERT_GT(tree->rowCount(value), 0);
    const QModelIndex item = tree->index(0, 0, value);
    page->tvItems_ItemClick(item);
    EXPECT_EQ(w.currentItem(), tree->itemNo(item));
    EXPECT_EQ(s.app->ItemNo(), tree->itemNo(item));
}

namespace
{
// Replaces the text of a box of the Form View page by typing, as a user would.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString storedDescription(Database &db, long itemNo)
{
    return db
        .scalar(QStringLiteral("SELECT Description FROM ItemMaster WHERE [Item No] = ?"),
            { qint64(itemNo) })
        .toString();
}

void activate(QWidget &window)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}
} // namespace

TEST(frmCalidora, EditButtonUnlocksAMoveSavesAndLockingLocksAgain)
{
    DemoFrame s;
    s.app->setConfirmChanges(false);
    frmCalidora w(&s.db);
    w.load();
    activate(w);
    ItemFormPage *form = w.formPage();
    QPushButton *edit = w.lowerButton(QStringLiteral("cmdEdit"));
    const long last = w.currentItem();
    EXPECT_EQ(form->fieldText(1), storedDescription(s.db, last));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    EXPECT_TRUE(form->cboLookups(5)->isEnabled()) << "a locked lookup box stays readable";

    edit->click();
    EXPECT_TRUE(form->isUnlocked());
    EXPECT_EQ(edit->text(), QStringLiteral("&Lock"));
    EXPECT_EQ(
        w.command(QStringLiteral("EDIT_UNLOCK"))->text(), QStringLiteral("&Lock Fields && Grid"));
    EXPECT_TRUE(w.navigationRow()->lblStatus()->text().startsWith(
        QStringLiteral("     Editing Item Number: ")));
    EXPECT_FALSE(form->txtFields(1)->isReadOnly());

    // A change not yet checked is saved by the move, with its audit row.
    typeInto(form->txtFields(1), QStringLiteral("Outside micrometer 0-25 mm"));
    w.cmdMove_Click(2);
    EXPECT_NE(w.currentItem(), last);
    EXPECT_EQ(storedDescription(s.db, last), QStringLiteral("Outside micrometer 0-25 mm"));
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = "
                                         "'Edit' AND [Record ID] = ? AND [Field Name] = "
                                         "'Description'"),
                      { QString::number(last) })
                  .toInt(),
        1);
    w.cmdMove_Click(3);
    EXPECT_EQ(form->fieldText(1), QStringLiteral("Outside micrometer 0-25 mm"));

    // The Update button saves on demand; locking with nothing pending asks nothing.
    typeInto(form->txtFields(3), QStringLiteral("MX-25"));
    w.lowerButton(QStringLiteral("cmdUpdate"))->click();
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Model Number] FROM ItemMaster WHERE "
                                         "[Item No] = ?"),
                      { qint64(last) })
                  .toString(),
        QStringLiteral("MX-25"));
    s.ui.clear();
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_UNLOCK"));
    EXPECT_FALSE(form->isUnlocked());
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("E&dit"));
    EXPECT_EQ(
        w.command(QStringLiteral("EDIT_UNLOCK"))->text(), QStringLiteral("&Edit Fields && Grid"));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    EXPECT_TRUE(w.navigationRow()->lblStatus()->text().startsWith(
        QStringLiteral("     Viewing Item Number: ")));
}

TEST(frmCalidora, TabularPageSavesFirstFollowsTheSelectionAndReportsItsSort)
{
    DemoFrame s;
    s.app->setConfirmChanges(false);
    frmCalidora w(&s.db);
    w.load();
    activate(w);
    ItemFormPage *form = w.formPage();
    ItemsGridPage *grid = w.gridPage();
    const long last = w.currentItem();
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_UNLOCK"));
    typeInto(form->txtFields(1), QStringLiteral("Thread plug gauge M6"));

    w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    EXPECT_EQ(w.currentView(), QStringLiteral("VIEW_TABULAR"));
    EXPECT_EQ(storedDescription(s.db, last), QStringLiteral("Thread plug gauge M6"))
        << "the pending change is saved before the grid fills";
    ItemsGridModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), 20);
    EXPECT_EQ(model->itemNoAt(grid->grid()->currentIndex().row()), last);

    // Choosing a row makes its item the current item everywhere.
    grid->grid()->setCurrentIndex(model->index(4, 1));
    EXPECT_EQ(w.currentItem(), model->itemNoAt(4));
    EXPECT_EQ(s.app->ItemNo(), model->itemNoAt(4));
    EXPECT_EQ(form->fieldText(1), storedDescription(s.db, model->itemNoAt(4)));

    const int description = model->columns().indexOf(QStringLiteral("Description"));
    grid->sortByColumn(description, Qt::AscendingOrder);
    EXPECT_TRUE(w.navigationRow()->lblStatus()->text().endsWith(
        QStringLiteral(" records sorted by Description.")));

    // While unlocked a cell edit goes through; the Form View shows it.
    const long edited = model->itemNoAt(0);
    const int model_ = model->columns().indexOf(QStringLiteral("Model Number"));
    EXPECT_TRUE(model->setData(model->index(0, model_), QStringLiteral("GRID-7")));
    EXPECT_EQ(w.currentItem(), edited);
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_FORM_VIEW"));
    EXPECT_EQ(form->fieldText(3), QStringLiteral("GRID-7"));

    // Locked again, the grid takes no edits.
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_UNLOCK"));
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    EXPECT_FALSE(model->setData(model->index(0, model_), QStringLiteral("GRID-8")));
    EXPECT_EQ(grid->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}
