// What the main window shows again after a move: the history of an item that just got its open
// row, the off-premises flag of each item, and the row of the items grid that is current.
#include "TestSession.h"

#include "Screenshot.h"
#include "Clock.h"
#include "HistoryModel.h"
#include "HistoryPage.h"
#include "ItemFormPage.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "frmCalidora.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

const QDate kToday(2026, 6, 15);

// Items 1 to 6: 1 active and off premises, 2 inactive, 3 active on site, 4 inactive and off
// premises, 5 active without any history row, 6 active on site.
struct RefreshSession : DataFileSession {
    Database db;

    RefreshSession()
    {
        Clock::set(QDateTime(kToday, QTime(9, 0)));
        db.open(dataPath(), password);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserFullName(QStringLiteral("Ann Example"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
        item(1, "Active");
        item(2, "Inactive");
        item(3, "Active");
        item(4, "Inactive");
        item(5, "Active");
        item(6, "Active");
        row(1, kToday.addDays(20), kToday.addDays(-3));
        row(2, kToday.addDays(-200));
        row(3, kToday.addDays(40));
        row(4, kToday.addDays(-100), kToday.addDays(-90));
        row(6, kToday.addDays(50));
    }
    ~RefreshSession() { Clock::reset(); }

    void item(int no, const char *status)
    {
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status, "
                                  "[Action Interval]) VALUES (?, ?, ?, 90)"),
            { no, QStringLiteral("Gauge %1").arg(no), QString::fromLatin1(status) });
    }
    void row(int no, const QDate &due, const QDate &out = {})
    {
        db.execute(QStringLiteral(
                       "INSERT INTO History ([Item No], [Date Due], [Date Out]) VALUES (?, ?, ?)"),
            { no, due, out.isValid() ? QVariant(out) : QVariant() });
    }
    void goTo(frmCalidora &w, long itemNo)
    {
        ui.answerInput(QString::number(itemNo));
        w.cmdGoTo_Click();
        ASSERT_EQ(w.currentItem(), itemNo);
    }
};

bool showsOutFlag(const frmCalidora &w)
{
    return !w.formPage()->imgOutFlag()->pixmap().isNull();
}

} // namespace

TEST(MainWindowRefresh, ActiveItemWithoutOpenRowShowsTheRowAddedForIt)
{
    RefreshSession s;
    frmCalidora w(&s.db);
    w.load();
    s.ui.clear();
    s.goTo(w, 5);
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9033 });
    HistoryModel *history = w.historyPage()->model();
    ASSERT_EQ(history->rowCount(), 1) << "the row due today shows without showing the item again";
    EXPECT_EQ(
        s.db.scalar(QStringLiteral("SELECT [Date Due] FROM History WHERE [Item No] = 5")).toDate(),
        kToday);
}

TEST(MainWindowRefresh, OffPremisesFlagBelongsToTheItemShown)
{
    RefreshSession s;
    frmCalidora w(&s.db);
    w.load();
    struct Case {
        long itemNo;
        bool out;
    };
    // Each item is reached from the one before it: an item shown after one that is out must
    // not keep its flag, whether it is active or not.
    const Case cases[] = { { 1, true }, { 2, false }, { 1, true }, { 3, false }, { 4, true },
        { 2, false }, { 4, true }, { 6, false } };
    for (const Case &c : cases) {
        s.goTo(w, c.itemNo);
        EXPECT_EQ(showsOutFlag(w), c.out) << "item " << c.itemNo;
    }
    s.goTo(w, 4);
    w.resize(1100, 700);
    w.show();
    SaveScreenshot(&w, QStringLiteral("frmCalidora_InactiveItemOut"));
}

TEST(MainWindowRefresh, ItemsGridSelectsTheRowOfTheItemMovedTo)
{
    RefreshSession s;
    frmCalidora w(&s.db);
    w.load();
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    ItemsGridPage *grid = w.gridPage();
    ItemsGridModel *model = grid->model();
    ASSERT_EQ(model->rowCount(), 6);
    const auto selectedItems = [&] {
        QList<long> items;
        for (const QModelIndex &index : grid->grid()->selectionModel()->selectedRows())
            items.append(model->itemNoAt(index.row()));
        return items;
    };
    struct Case {
        const char *move;
        std::function<void()> run;
        long itemNo;
    };
    const QList<Case> cases {
        { "go to 2", [&] { s.goTo(w, 2); }, 2 },
        { "first", [&] { w.cmdMove_Click(0); }, 1 },
        { "next", [&] { w.cmdMove_Click(1); }, 2 },
        { "last", [&] { w.cmdMove_Click(3); }, 6 },
        { "previous", [&] { w.cmdMove_Click(2); }, 5 },
        { "slider to 3", [&] { w.Slider1_Scroll(3); }, 3 },
        { "go to 4", [&] { s.goTo(w, 4); }, 4 },
    };
    for (const Case &c : cases) {
        c.run();
        EXPECT_EQ(w.currentItem(), c.itemNo) << c.move;
        EXPECT_EQ(model->itemNoAt(grid->grid()->currentIndex().row()), c.itemNo) << c.move;
        EXPECT_EQ(selectedItems(), QList<long> { c.itemNo }) << c.move;
    }
    w.resize(1100, 600);
    w.show();
    SaveScreenshot(&w, QStringLiteral("frmCalidora_TabularAfterGoTo"));
    // The grid's own choice still makes the current item.
    grid->grid()->setCurrentIndex(model->index(model->rowOfItem(3), 1));
    EXPECT_EQ(w.currentItem(), 3);
}
