// The main window frame: command table, menus, status bar, views, security and the start-up
// checks, driven offscreen over a real data file.
#include "datafile_TestSession.h"

#include "Clock.h"
#include "CommandTable.h"
#include "DemoData.h"
#include "ImageList.h"
#include "ItemSummaryPage.h"
#include "MainStatusBar.h"
#include "Messages.h"
#include "Startup.h"
#include "frmCalidora.h"

#include <QAction>
#include <QMenuBar>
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
        ASSERT_EQ(s.ui.shownOf(QStringLiteral("input")).size(), 1);
        EXPECT_EQ(s.ui.shownOf(QStringLiteral("input"))[0].text, GetMessage(3518));
        ASSERT_EQ(s.ui.shownOf(QStringLiteral("help")).size(), 1);
        EXPECT_EQ(s.ui.shownOf(QStringLiteral("help"))[0].number, 154);
    }
    s.ui.clear();
    frmCalidora again(&s.db);
    again.load();
    EXPECT_TRUE(s.ui.shownOf(QStringLiteral("help")).isEmpty());
    EXPECT_TRUE(s.ui.shownOf(QStringLiteral("input")).isEmpty());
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
    ASSERT_FALSE(s.ui.shownOf(QStringLiteral("help")).isEmpty());
    EXPECT_EQ(s.ui.shownOf(QStringLiteral("help")).last().number, 5);
    w.CmdBar_ButtonClick(QStringLiteral("HELP_REVISION_HISTORY"));
    EXPECT_EQ(
        s.ui.shownOf(QStringLiteral("shell")).last().text, GetMessage(9200) + GetMessage(9205));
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
    EXPECT_EQ(w.summaryPage()->fieldText(QStringLiteral("Description")), description);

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
