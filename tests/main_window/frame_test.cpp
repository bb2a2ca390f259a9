// The main window frame: command table, menus, status bar, views, security and the start-up
// checks, driven offscreen over a real data file.
#include "TestSession.h"

#include "AuditTrailModel.h"
#include "Clock.h"
#include "CommandTable.h"
#include "DataFile.h"
#include "DbError.h"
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
#include "UserAccounts.h"
#include "frmAuditTrail.h"
#include "frmCalidora.h"
#include "frmNewPassWord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Keys must be unique, and each named picture must exist in the main image list at 16 pixels.
// Every bar entry must name a command, and every menu title but PLUGINS must have a bar of its
// own.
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
    // "&&" stands for a literal ampersand in a caption, so only "&E" marks an access letter here.
    EXPECT_EQ(CommandTable::command(QStringLiteral("EDIT_UNLOCK"))->caption,
        QStringLiteral("&Edit Fields && Grid"));
    EXPECT_EQ(CommandTable::command(QStringLiteral("TOOLS_COMPACT-REPAIR_DATABASE"))->picture,
        QStringLiteral("GEAR"));
}

// Only a single argument that is exactly -StatusReport counts, after blanks at either end are
// trimmed. A different case, a suffix or a second argument does not count.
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

TEST(Startup, StatusReportStartReportsAFileItCannotRead)
{
    DataFileSession session;
    // A wrong password leaves the file unreadable. Main then returns false without a workspace and
    // shows one message, 3031, from CheckForItemsDue.
    session.app->setDatabasePassword(QStringLiteral("not-the-password"));
    EXPECT_FALSE(Main({ QStringLiteral("-StatusReport") }));
    EXPECT_EQ(Session::instance().workspace(), nullptr);
    ASSERT_EQ(session.ui.shownOf(UiKind::Message).size(), 1);
    EXPECT_EQ(session.ui.lastMessage()->procedure, QStringLiteral("CheckForItemsDue"));
    EXPECT_EQ(session.ui.lastMessage()->number, 3031);
}

// A session with an open file, a company name and FirstUse False, so loading the window asks
// nothing.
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
    // The caption is the company name followed by the program's title.
    EXPECT_EQ(w.windowTitle(),
        QStringLiteral("Northwind Metrology - Calidora Calibration and Maintenance"));
    // The LastView setting written before load chooses the first page shown.
    EXPECT_EQ(w.currentView(), QStringLiteral("VIEW_HISTORY"));
    EXPECT_TRUE(w.command(QStringLiteral("VIEW_HISTORY"))->isChecked());
    MainStatusBar *bar = w.statusPanels();
    // Panel texts end in two blanks; with no past-due items the panel shows the NOPASTDUE picture.
    EXPECT_EQ(bar->panelText(QStringLiteral("PASTDUE")), QStringLiteral("Past Due Items: 0  "));
    EXPECT_EQ(bar->panelPicture(QStringLiteral("PASTDUE")), QStringLiteral("NOPASTDUE"));
    EXPECT_EQ(bar->panelText(QStringLiteral("USER")), QStringLiteral("User: Ann Example  "));
    EXPECT_TRUE(bar->panelText(QStringLiteral("DIR")).endsWith(QStringLiteral("calidora.mdb")));
    EXPECT_TRUE(s.ui.messageIds().isEmpty());

    // Switching to the tabular page and closing stores that page as the view for the next start.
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
    // The queued answer is what the company-name prompt receives.
    s.ui.answerInput(QStringLiteral("Acme Gauges"));
    {
        // Built inside its own block, so this window is destroyed before the second one loads.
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
    // The second load shows neither prompt nor help, so the first start left FirstUse no longer
    // True.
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
    // A fresh session per level, so one level's settings do not carry into the next.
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

namespace
{
// The state of every menu entry as the user meets it: a command or sub-menu counts as enabled
// only when it and every menu above it are enabled. Keys are the object names.
void collectMenuStates(QMenu *menu, bool reachable, QHash<QString, bool> &states)
{
    // Separators and hidden entries are skipped. A sub-menu is stored under its own object name
    // and passes its state down, so with TOOLS disabled every entry below it counts as disabled
    // even if its own action is enabled.
    for (QAction *entry : menu->actions()) {
        if (entry->isSeparator() || !entry->isVisible())
            continue;
        const bool enabled = reachable && entry->isEnabled();
        if (QMenu *sub = entry->menu()) {
            states.insert(sub->objectName(), enabled);
            collectMenuStates(sub, enabled, states);
        } else {
            states.insert(entry->objectName(), enabled);
        }
    }
}
} // namespace

TEST(frmCalidora, EveryMenuEntryFollowsTheSecurityLevelThroughItsMenus)
{
    // Enabled only for Administrator; the dataChanging list is enabled for Administrator and Power
    // User but not User.
    const QStringList administratorOnly = { "FILE_SAVE_AS", "TOOLS_ADMINISTER_USERS_AND_PASSWORDS",
        "TOOLS_AUDIT_TRAIL", "TOOLS_NOTIFY_CUSTODIANS", "TOOLS_DATABASE_UTILITIES",
        "TOOLS_CHANGE_DATABASE_PASSWORD", "TOOLS_COMPACT-REPAIR_DATABASE",
        "TOOLS_RESTORE_LOST_DATA", "TOOLS_HOLIDAY_LIST", "TOOLS_LOOKUP_TABLES",
        "TOOLS_MANAGE_ICONS", "HELP_UPDATE" };
    const QStringList dataChanging = { "FILE_SELECT_DEFAULT_PRINTERS", "ACTIONS", "GET_BACK",
        "RECORD", "SEND_OUT", "EDIT_ADD_NEW_ITEM", "EDIT_UNLOCK", "EDIT_MEMO", "TOOLS_SPELLING" };
    // EDIT_DELETE_ITEM is expected disabled at every level, with deleting old items switched off
    // below.
    const struct {
        const char *level;
        QStringList disabled;
    } cases[] = {
        { "Administrator", { "EDIT_DELETE_ITEM" } },
        { "Power User", QStringList { "EDIT_DELETE_ITEM" } + administratorOnly },
        { "User", QStringList { "EDIT_DELETE_ITEM" } + administratorOnly + dataChanging },
    };
    for (const auto &c : cases) {
        FrameSession s;
        s.app->setUserSecurityLevel(QString::fromLatin1(c.level));
        s.app->setDeleteOldItems(false);
        frmCalidora w(&s.db);
        w.load();
        QHash<QString, bool> states;
        // Titles hidden from the bar, and everything under them, are left out.
        for (QAction *title : w.menuBar()->actions()) {
            if (!title->isVisible())
                continue;
            states.insert(title->menu()->objectName(), title->isEnabled());
            collectMenuStates(title->menu(), title->isEnabled(), states);
        }
        // The fixed count fails when an entry is added to or dropped from the menus, which the
        // per-key check alone would not notice.
        EXPECT_EQ(states.size(), 7 + 43) << c.level; // menu titles, commands and the sub-menu
        // Each reachable key must be enabled exactly when its level's list leaves it out.
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            EXPECT_EQ(it.value(), !c.disabled.contains(it.key()))
                << c.level << ": " << it.key().toStdString();
    }
}

TEST(frmCalidora, CommandsRunOrSayTheyAreNotAvailable)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    frmCalidora w(&s.db);
    w.load();
    // Technical support opens help 5. Revision history passes messages 9200 and 9205, joined, to
    // the shell. HELP_UPDATE shows a message naming "Check for Updates".
    w.CmdBar_ButtonClick(QStringLiteral("HELP_TECHNICAL_SUPPORT"));
    ASSERT_FALSE(s.ui.shownOf(UiKind::Help).isEmpty());
    EXPECT_EQ(s.ui.shownOf(UiKind::Help).last().number, 5);
    w.CmdBar_ButtonClick(QStringLiteral("HELP_REVISION_HISTORY"));
    EXPECT_EQ(
        s.ui.shownOf(UiKind::Shell).last().text, GetMessage(9200) + GetMessage(9205));
    w.CmdBar_ButtonClick(QStringLiteral("HELP_UPDATE"));
    ASSERT_NE(s.ui.lastMessage(), nullptr);
    EXPECT_TRUE(s.ui.lastMessage()->description.contains(QStringLiteral("\"Check for Updates\"")));
}

TEST(frmCalidora, ExitMakesABackupAndCloseBoxDoesNot)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("Administrator"));
    {
        frmCalidora w(&s.db);
        w.load();
        // Closing by the close box leaves no backup; the block ends before the check, so the
        // window is gone.
        w.close();
    }
    EXPECT_FALSE(QFile::exists(s.backups() + QStringLiteral("/calidora(1).bak")));
    frmCalidora w(&s.db);
    w.load();
    // FILE_EXIT writes the first numbered backup, calidora(1).bak, into the backups folder.
    w.CmdBar_ButtonClick(QStringLiteral("FILE_EXIT"));
    EXPECT_TRUE(QFile::exists(s.backups() + QStringLiteral("/calidora(1).bak")));
}

// FrameSession plus a fixed clock, 20 demo items from seed 7 and the Administrator level; the
// destructor restores the real clock.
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
    // The window starts on the highest item number, and the application's ItemNo follows it.
    EXPECT_EQ(w.currentItem(), last);
    EXPECT_EQ(s.app->ItemNo(), last);
    w.cmdMove_Click(1); // next at the end stays
    EXPECT_EQ(w.currentItem(), last);
    // Index 0 moves to the first item; 1 is next, 2 previous and 3 last.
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
    // Go To takes its number from the queued input answer; the Form View then shows that item's
    // description in field 1.
    s.ui.answerInput(QString::number(first));
    w.cmdGoTo_Click();
    EXPECT_EQ(w.currentItem(), first);
    EXPECT_EQ(w.formPage()->fieldText(1), description);

    // An unknown number shows message 9091 with the number before its text and keeps the current
    // item.
    s.ui.answerInput(QStringLiteral("99999"));
    w.cmdGoTo_Click();
    EXPECT_EQ(w.currentItem(), first);
    EXPECT_EQ(s.ui.messageIds().last(), 9091);
    EXPECT_EQ(s.ui.lastMessage()->description, QStringLiteral("99999 ") + GetMessage(9091));

    // A negative number gets 9090 instead, again without moving.
    s.ui.answerInput(QStringLiteral("-3"));
    w.cmdGoTo_Click();
    EXPECT_EQ(s.ui.messageIds().last(), 9090);
    EXPECT_EQ(w.currentItem(), first);
}

// What a hand scanner types from a label's QR code: the number, perhaps with blanks around
// it, ended by Enter (or carriage return and line feed).
TEST(frmCalidora, GoToTakesWhatABarcodeScannerTypes)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    // Blanks, tabs, carriage returns and line feeds around the number are dropped, and no message
    // appears.
    const struct {
        const char *typed;
        long item;
    } cases[] = { { "5\r\n", 5 }, { "  12 ", 12 }, { "\t7\r", 7 }, { "3\n", 3 } };
    for (const auto &c : cases) {
        s.ui.answerInput(QString::fromLatin1(c.typed));
        w.cmdGoTo_Click();
        EXPECT_EQ(w.currentItem(), c.item) << c.typed;
        EXPECT_EQ(s.app->ItemNo(), c.item) << c.typed;
    }
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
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

    // FillPrimaryRS reopens the items in the order the sort box names and moves to the last of
    // them. That is the largest description, with ties broken by the largest Item No, as the query
    // below states.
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
    // The slider spans the 20 items and sits at position 20, the last one.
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
    // Starts from the first item, which must have history rows for the checks below.
    w.cmdMove_Click(0);
    const long first = w.currentItem();
    const qint64 history
        = s.db.scalar(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ?"),
                  { qint64(first) })
              .toLongLong();
    ASSERT_GT(history, 0);

    // Answering No changes nothing; the question is message 3505 ending in the item number and a
    // question mark.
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
    // There is one Delete audit row per removed history row, plus one for the item itself.
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = "
                                         "'Delete' AND [Record ID] = ?"),
                      { QString::number(first) })
                  .toLongLong(),
        history + 1);
    EXPECT_GT(w.currentItem(), first) << "the next item is shown";
    // The next item is shown and 19 items remain.
    EXPECT_EQ(w.items()->count(), 19);

    // The last item deleted: the new last one is shown.
    w.cmdMove_Click(3);
    const long last = w.currentItem();
    s.ui.answerMessage(AnsYes);
    w.cmdDelete_Click();
    EXPECT_LT(w.currentItem(), last);
    // Deleting the last of 19 items leaves 18, and the new last one is at position 18.
    EXPECT_EQ(w.items()->position(), 18);
}

TEST(frmCalidora, DeleteRefusedWhileTheItemHasLinks)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    const long item = w.currentItem();
    // A link to a file that exists: showing the item again asks nothing about it.
    const QString drawing = s.dataFolder() + QStringLiteral("/drawing.pdf");
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    s.db.execute(QStringLiteral("INSERT INTO [Item Links] ([Item No], Link) VALUES (?, ?)"),
        { qint64(item), drawing });
    s.ui.answerMessage(AnsYes);
    // Even with Yes answered, an item with a link is not deleted. Message 9134 is shown followed
    // by more text, the item stays current with its history, and no Delete row is audited.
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
    // The grid's rows follow the item's history rows, so index before - 1 selects its last row.
    grid->setCurrentIndex(w.historyPage()->model()->index(int(before) - 1, 0));
    s.ui.answerMessage(AnsYes);
    // On the History page EDIT_DELETE_ITEM removes only the chosen row. It shows message 3507,
    // leaves one row fewer in the table and the grid, keeps the item current and writes one
    // History Delete row to the audit trail.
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
    // With no items the current item number is 0.
    EXPECT_EQ(w.currentItem(), 0);
    // Moves and a slider step must complete on the empty table; the messages checked afterwards
    // are those of unlock and delete.
    for (int i = 0; i < 4; ++i)
        w.cmdMove_Click(i);
    w.Slider1_Scroll(1);
    // Unlocking shows 9097 and keeps the form read-only; deleting shows 9095, and the status line
    // stays empty.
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
    // A folder that exists but holds no data file.
    const QString empty = s.dir.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    s.app->setDataPath(empty);
    s.ui.answerInput(QString()); // no company name in the new folder's settings: left empty
    // Answering No to the offer leaves the window hidden; the message is the folder path, a blank
    // and message 9100.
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
    // Keys go to the active window only, so the test waits for activation before typing.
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
        // Each popup is closed so the next Alt key starts with no menu open.
        popup->close();
    }
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no plug-ins, no Plugins menu";
}

// Within each menu every caption has its own access letter.
TEST(CommandTable, AccessLettersAreUniqueWithinEachMenu)
{
    QStringList menus = { QStringLiteral("MENU"), QStringLiteral("TOOLS_DBACTIONS_SUB") };
    for (const BarDef &bar : CommandTable::bars())
        if (bar.key.endsWith(QLatin1String("_MENU")))
            menus << bar.key;
    // MENU, the database-utilities sub-menu and seven "_MENU" bars.
    ASSERT_EQ(menus.size(), 9);
    for (const QString &menu : menus) {
        QHash<QChar, QString> taken;
        for (const QString &key : CommandTable::bar(menu)->commands) {
            const CommandDef *command = CommandTable::command(key);
            // Dividers carry no caption letter and are skipped.
            if (command->style == CommandDef::Style::Divider)
                continue;
            const QChar letter = CommandTable::accessLetter(command->caption);
            EXPECT_FALSE(letter.isNull()) << menu.toStdString() << ": " << key.toStdString();
            EXPECT_FALSE(taken.contains(letter))
                << menu.toStdString() << ": " << key.toStdString() << " and "
                << taken.value(letter).toStdString() << " share " << QString(letter).toStdString();
            taken.insert(letter, key);
        }
    }
    // The letter comes back in lower case, and "&&" is not a marker, so "Save && Close" has none.
    EXPECT_EQ(CommandTable::accessLetter(QStringLiteral("&Edit Fields && Grid")), u'e');
    EXPECT_TRUE(CommandTable::accessLetter(QStringLiteral("Save && Close")).isNull());
}

// The desktop's standard keys run their commands from anywhere in the main window.
TEST(frmCalidora, StandardKeysRunTheirCommands)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // With focus on the Exit button, the keys must still reach their commands from a child widget.
    w.lowerButton(QStringLiteral("cmdExit"))->setFocus();
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_FALSE(s.ui.shownOf(UiKind::Help).isEmpty());
    EXPECT_EQ(s.ui.shownOf(UiKind::Help).last().number, 1);
    ASSERT_FALSE(w.formPage()->isUnlocked());
    // Ctrl+E unlocks the Form View.
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(w.formPage()->isUnlocked()) << "Ctrl+E: edit";
    const struct {
        const char *key;
        const char *sequence;
    } keys[] = { { "HELP_HELP", "F1" }, { "FILE_PRINT", "Ctrl+P" }, { "EDIT_UPDATE", "Ctrl+S" },
        { "EDIT_UNLOCK", "Ctrl+E" } };
    for (const auto &k : keys)
        EXPECT_EQ(w.command(QString::fromLatin1(k.key))->shortcut(),
            QKeySequence(QString::fromLatin1(k.sequence)))
            << k.key;
}

// The clock panels follow the clock while the window is open.
TEST(frmCalidora, TheStatusBarClockTicks)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    w.show();
    MainStatusBar *bar = w.statusPanels();
    // The TIME panel first shows the fixed clock's time.
    EXPECT_EQ(bar->panelText(QStringLiteral("TIME")), QStringLiteral("9:00 AM"));
    Clock::set(QDateTime(QDate(2026, 6, 16), QTime(10, 42)));
    // The panel must catch up within three clock intervals of the clock moving.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->panelText(QStringLiteral("TIME")) == QStringLiteral("10:42 AM"); },
        MainStatusBar::ClockInterval * 3));
    // The date as every other date of the program: the short date with the whole year.
    EXPECT_EQ(bar->panelText(QStringLiteral("DATE")), QStringLiteral("6/16/2026"));
}

// An engine error reported by the main window is logged with the engine's own number.
TEST(frmCalidora, EngineErrorsAreLoggedWithTheirNumber)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    // Closing the connection under the window makes the next move fail inside the engine.
    s.db.close();
    w.cmdMove_Click(1);
    const MessageReport *report = s.ui.lastMessage();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->number, DbError::ObjectClosed);
    // The report's description does not begin with the error number; the log file holds the number
    // on its own "Error #:" line ending in a carriage return and line feed.
    EXPECT_FALSE(report->description.startsWith(QStringLiteral("3420:")));
    QFile log(s.dataFolder() + QStringLiteral("/Calidora.Log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Error #:\t3420\r\n"));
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
    // Moves to the last item so its custodian's node can be found in the tree.
    w.cmdMove_Click(3);
    const long last = w.currentItem();
    const QString custodian
        = s.db.scalar(QStringLiteral("SELECT Custodian FROM ItemMaster WHERE [Item No] = ?"),
                  { qint64(last) })
              .toString();
    const QModelIndex value = tree->find(root, custodian);
    ASSERT_TRUE(value.isValid());
    // Clicking a custodian node gives it item children; clicking the first child makes its item
    // current in the window and the application.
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
    // Selecting all and deleting before typing goes through key events, so the box changes as if
    // edited by hand.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString storedDescription(Database &db, long itemNo)
{
    // Reads the description straight from the table, apart from what the window shows.
    return db
        .scalar(QStringLiteral("SELECT Description FROM ItemMaster WHERE [Item No] = ?"),
            { qint64(itemNo) })
        .toString();
}

void activate(QWidget &window)
{
    // Key and focus events need an active window; the assertion fails the test if activation never
    // comes.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}
} // namespace

TEST(frmCalidora, EditButtonUnlocksAMoveSavesAndLockingLocksAgain)
{
    DemoFrame s;
    // Changes are saved without a confirmation question.
    s.app->setConfirmChanges(false);
    frmCalidora w(&s.db);
    w.load();
    activate(w);
    ItemFormPage *form = w.formPage();
    QPushButton *edit = w.lowerButton(QStringLiteral("cmdEdit"));
    const long last = w.currentItem();
    EXPECT_EQ(form->fieldText(1), storedDescription(s.db, last));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    // Only text boxes go read-only while locked; the lookup box stays enabled.
    EXPECT_TRUE(form->cboLookups(5)->isEnabled()) << "a locked lookup box stays readable";

    // The Edit button's caption and the EDIT_UNLOCK command's text switch to Lock, and the status
    // line reads Editing.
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
    // Moving to the previous item saves the typed change to the item left behind and writes one
    // Edit audit row for its Description.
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
    // Update saves the model number without moving.
    w.lowerButton(QStringLiteral("cmdUpdate"))->click();
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Model Number] FROM ItemMaster WHERE "
                                         "[Item No] = ?"),
                      { qint64(last) })
                  .toString(),
        QStringLiteral("MX-25"));
    s.ui.clear();
    // EDIT_UNLOCK toggles. Called now it locks, asks nothing since nothing is pending, and
    // restores the Edit captions and the Viewing status line.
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
    // Unlocked, with a change typed but not saved.
    w.CmdBar_ButtonClick(QStringLiteral("EDIT_UNLOCK"));
    typeInto(form->txtFields(1), QStringLiteral("Thread plug gauge M6"));

    // Switching to the tabular page saves the change first; the grid then shows all 20 items with
    // the current item's row selected.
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
    // Sorting by a grid column is reported in the status line.
    grid->sortByColumn(description, Qt::AscendingOrder);
    EXPECT_TRUE(w.navigationRow()->lblStatus()->text().endsWith(
        QStringLiteral(" records sorted by Description.")));

    // While unlocked a cell edit goes through; the Form View shows it.
    const long edited = model->itemNoAt(0);
    const int model_ = model->columns().indexOf(QStringLiteral("Model Number"));
    // While unlocked, a cell edit is accepted and its row's item becomes current.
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

namespace
{
// Runs a step on the modal window a command opens, once its event loop runs.
template <typename Window> void onModal(std::function<void(Window &)> step)
{
    // The zero-delay timer fires only once an event loop runs, which is the loop of the modal
    // window the command opens. The step must close that window so the command can return, and a
    // modal window of another type fails the assertion.
    QTimer::singleShot(0, [step] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        step(*window);
    });
}

// Moves through the items and shows every page; answers the messages shown meanwhile.
QList<long> browse(frmCalidora &w, DataFileSession &s)
{
    // Moves first, next, next, last and previous, then shows each page, and returns the message
    // numbers shown meanwhile; an empty list means the window still works after the command before
    // it.
    s.ui.clear();
    for (int move : { 0, 1, 1, 3, 2 })
        w.cmdMove_Click(move);
    for (const char *view : { "VIEW_TABULAR", "VIEW_HISTORY", "VIEW_SUPER_FIND", "VIEW_FORM_VIEW" })
        w.CmdBar_ButtonClick(QString::fromLatin1(view));
    return s.ui.messageIds();
}
} // namespace

TEST(frmCalidora, CancelOrTheOwnNameLeaveTheMainWindowAsItWas)
{
    const struct {
        const char *command;
        bool ownName; // else cancelled
        QList<long> messages;
    } cases[] = {
        { "FILE_OPEN", false, {} },
        { "FILE_SAVE_AS", false, {} },
        { "FILE_SAVE_AS", true, { 9103 } },
        { "FILE_NEW", false, {} },
    };
    for (const auto &c : cases) {
        DemoFrame s;
        frmCalidora w(&s.db);
        w.load();
        w.cmdMove_Click(0);
        const long item = w.currentItem();
        s.ui.clear();
        // An empty file answer stands for cancelling; the data file's own path is the other case.
        s.ui.answerFile(c.ownName ? s.dataPath() : QString());
        w.CmdBar_ButtonClick(QString::fromLatin1(c.command));
        SCOPED_TRACE(c.command);
        // Only saving under the file's own name shows a message, 9103; cancelling shows none.
        EXPECT_EQ(s.ui.messageIds(), c.messages);
        EXPECT_TRUE(w.isVisible());
        // After each case the window stays shown on the same file and item, and browsing shows no
        // messages.
        EXPECT_FALSE(s.app->OpenedFromMainForm());
        EXPECT_EQ(s.app->DataPathAndFileName(), s.dataPath());
        EXPECT_EQ(w.currentItem(), item);
        EXPECT_TRUE(browse(w, s).isEmpty());
    }
}

TEST(frmCalidora, FileNewCreatesAnEmptyDataFileAndSwitchesToIt)
{
    FrameSession s;
    s.app->setUserSecurityLevel(QStringLiteral("User"));
    frmCalidora w(&s.db);
    w.load();
    // FILE_NEW stays enabled even at the User level.
    EXPECT_TRUE(w.command(QStringLiteral("FILE_NEW"))->isEnabled());
    const QString fresh = s.dir.path() + QStringLiteral("/elsewhere/fresh.mdb");
    QDir().mkpath(s.dir.path() + QStringLiteral("/elsewhere"));
    s.ui.answerFile(fresh);
    w.CmdBar_ButtonClick(QStringLiteral("FILE_NEW"));
    // Creating the file shows one message, 9147, whose text contains message 3421; the save dialog
    // is titled "New Calidora File".
    ASSERT_EQ(s.ui.messageIds(), QList<long> { 9147 });
    EXPECT_TRUE(s.ui.lastMessage()->description.contains(GetMessage(3421)));
    EXPECT_EQ(
        s.ui.shownOf(UiKind::Save).last().text, QStringLiteral("New Calidora File"));
    // The window hides, OpenedFromMainForm is set and the data path now names the new file.
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(s.app->OpenedFromMainForm());
    EXPECT_EQ(s.app->DataPathAndFileName(), fresh);
    // An empty file of the current format with the temporary administrator, opened with the
    // default database password its INI file holds.
    EXPECT_EQ(DataFile::readPassword(DataFile::iniPathFor(fresh)), DataFile::defaultPassword());
    Database created;
    created.open(fresh, DataFile::defaultPassword());
    EXPECT_EQ(created.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toInt(), 0);
    EXPECT_TRUE(UserAccounts(created).find(QStringLiteral("Administrator")).has_value());

    // A name in use is refused and nothing is lost.
    frmCalidora again(&s.db);
    // Reset by hand so the second window starts like a normal launch.
    s.app->setOpenedFromMainForm(false);
    // The new file's folder has no company name yet: the start asks for it.
    s.ui.answerInput(QStringLiteral("Acme Gauges"));
    again.load();
    s.ui.clear();
    // A name already in use is refused with one message, and the window stays.
    s.ui.answerFile(s.dataPath());
    again.CmdBar_ButtonClick(QStringLiteral("FILE_NEW"));
    ASSERT_EQ(s.ui.messageIds().size(), 1);
    EXPECT_TRUE(again.isVisible());
    EXPECT_FALSE(s.app->OpenedFromMainForm());
}

TEST(frmCalidora, AfterChangingTheDatabasePasswordMovesAndPagesWork)
{
    DemoFrame s;
    frmCalidora w(&s.db);
    w.load();
    s.ui.clear();
    // Queued before the command so it runs inside the password window's loop: old password, the
    // new one twice, then OK.
    onModal<frmNewPassWord>([&s](frmNewPassWord &window) {
        window.txtOldPassWord->setText(s.password);
        window.txtNewPassWord->setText(QStringLiteral("n3w-db-pw"));
        window.txtVerifyPassWord->setText(QStringLiteral("n3w-db-pw"));
        window.cmdOk->click();
    });
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_CHANGE_DATABASE_PASSWORD"));
    // The change reports 975 alone, and moves and pages still work afterwards without messages.
    ASSERT_EQ(s.ui.messageIds(), QList<long> { 975 });
    EXPECT_TRUE(browse(w, s).isEmpty());
    w.cmdMove_Click(0);
    EXPECT_EQ(w.currentItem(),
        s.db.scalar(QStringLiteral("SELECT Min([Item No]) FROM ItemMaster")).toLongLong());
}

TEST(frmCalidora, AnUndeletedItemIsShownAtOnce)
{
    DemoFrame s;
    // Deleting old items is on, so the delete below goes through.
    s.app->setDeleteOldItems(true);
    frmCalidora w(&s.db);
    w.load();
    const long deleted = w.currentItem();
    s.ui.answerMessage(AnsYes);
    w.cmdDelete_Click();
    ASSERT_EQ(w.items()->count(), 19);
    s.ui.clear();
    // In the audit trail every ItemMaster row is selected, undelete is confirmed, and the window
    // is closed so the command returns.
    onModal<frmAuditTrail>([&s](frmAuditTrail &window) {
        window.Display();
        for (int r = 0; r < window.model()->rowCount(); ++r)
            if (window.model()->value(r, "Table Name") == QStringLiteral("ItemMaster"))
                window.lxGridTrail()->selectionModel()->select(window.model()->index(r, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        s.ui.answerMessage(AnsYes); // with its history
        window.cmdUndelete()->click();
        window.cmdClose()->click();
    });
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_AUDIT_TRAIL"));
    // Messages 801 and 803 appear in that order, and the item count and status line show 20 again.
    EXPECT_EQ(s.ui.messageIds(), (QList<long> { 801, 803 }));
    EXPECT_EQ(w.items()->count(), 20);
    EXPECT_TRUE(w.navigationRow()->lblStatus()->text().contains(QStringLiteral(" 20 records")));
    s.ui.clear();
    s.ui.answerInput(QString::number(deleted));
    // Go To then reaches the undeleted item without a message.
    w.cmdGoTo_Click();
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
    EXPECT_EQ(w.currentItem(), deleted);
}
