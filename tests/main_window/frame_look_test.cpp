// How the main window looks: each view page, the menus and the tool bar, built from the command
// table. Saves screenshots when CALIDORA_SCREENS_DIR is set, for looking at them by eye.
#include "Screenshot.h"
#include "TestSession.h"

#include "Clock.h"
#include "CommandTable.h"
#include "DemoData.h"
#include "frmCalidora.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{

// Fixes the clock and fills the file with 20 demo items from seed 7, so every run shows the same
// data and its screenshots can be compared.
struct LookSession : DataFileSession {
    Database db;
    LookSession()
    {
        // Set before any window reads the time; the destructor puts the real clock back for later
        // tests.
        Clock::set(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        db.open(dataPath(), password);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        // FirstUse False keeps load from asking for a company name and opening help, as the
        // first-start test of the frame shows.
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserFullName(QStringLiteral("Ann Example"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
        DemoOptions options;
        options.items = 20;
        options.seed = 7;
        options.today = QDate(2026, 6, 15);
        DemoData::fill(db, options);
    }
    ~LookSession() { Clock::reset(); }
};

// The keys a menu shows, in order: "-" for a separator, the key of a sub-menu.
QStringList entries(const QMenu *menu)
{
    // Gives separators and sub-menus the same form barKeys uses, so a menu and its bar compare as
    // lists.
    QStringList keys;
    for (const QAction *action : menu->actions())
        keys << (action->isSeparator() ? QStringLiteral("-")
                : action->menu()       ? action->menu()->objectName()
                                       : action->objectName());
    return keys;
}

// The keys of a bar of the command table, a divider as "-".
QStringList barKeys(const QString &barKey)
{
    // Any key starting with "DIVIDER_" becomes "-", the way entries() writes a separator.
    QStringList keys;
    for (const QString &key : CommandTable::bar(barKey)->commands)
        keys << (key.startsWith(QLatin1String("DIVIDER_")) ? QStringLiteral("-") : key);
    return keys;
}

} // namespace

TEST(frmCalidoraLook, MenusAndToolBarFollowTheCommandTable)
{
    LookSession s;
    frmCalidora w(&s.db);
    w.load();
    QStringList titles;
    // Every top-level action must open a menu whose caption equals its command's caption. A menu
    // whose key plus "_MENU" names a bar must list that bar's keys in order.
    for (const QAction *action : w.menuBar()->actions()) {
        const QMenu *menu = action->menu();
        ASSERT_NE(menu, nullptr);
        titles << menu->objectName();
        EXPECT_EQ(menu->title(), CommandTable::command(menu->objectName())->caption);
        const QString bar = menu->objectName() + QStringLiteral("_MENU");
        if (CommandTable::bar(bar)) {
            EXPECT_EQ(entries(menu), barKeys(bar)) << bar.toStdString();
        }
    }
    // The menu keys, in order, are exactly the MENU bar.
    EXPECT_EQ(titles, CommandTable::bar(QStringLiteral("MENU"))->commands);
    const auto *tools = w.findChild<QMenu *>(QStringLiteral("TOOLS_DATABASE_UTILITIES"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(entries(tools), barKeys(QStringLiteral("TOOLS_DBACTIONS_SUB")));

    QStringList shown;
    const auto *bar = w.findChild<QToolBar *>(QStringLiteral("TOOL_BAR"));
    ASSERT_NE(bar, nullptr);
    // The one unnamed tool-bar action is counted as SORT_BY, its key in the TOOL_BAR bar.
    for (const QAction *action : bar->actions())
        shown << (action->isSeparator()          ? QStringLiteral("-")
                : action->objectName().isEmpty() ? QStringLiteral("SORT_BY")
                                                 : action->objectName());
    EXPECT_EQ(shown, barKeys(QStringLiteral("TOOL_BAR")));
}

TEST(frmCalidoraLook, EveryViewPage)
{
    LookSession s;
    frmCalidora w(&s.db);
    w.load();
    // A fixed size keeps the screenshots of every run alike.
    w.resize(1220, 760);
    for (const char *view :
        { "VIEW_FORM_VIEW", "VIEW_TABULAR", "VIEW_HISTORY", "VIEW_SUPER_FIND" }) {
        w.CmdBar_ButtonClick(QString::fromLatin1(view));
        EXPECT_EQ(w.currentView(), QString::fromLatin1(view));
        EXPECT_FALSE(w.grab().isNull());
        SaveScreenshot(&w, QStringLiteral("frmCalidora_") + QString::fromLatin1(view));
    }
    for (QMenu *menu : w.findChildren<QMenu *>()) {
        // Menus without a key are skipped. The named ones are sized to their entries before being
        // captured, as none of them is open.
        if (menu->objectName().isEmpty())
            continue;
        menu->adjustSize();
        SaveScreenshot(menu, QStringLiteral("menu_") + menu->objectName());
    }
}
