// The settings of the options window take effect in the open windows as soon as OK is pressed,
// without a new start.
#include "options_MainWindowSession.h"

#include "Clock.h"
#include "GridAppearance.h"
#include "HistoryModel.h"
#include "HistoryPage.h"
#include "ItemFormPage.h"
#include "ItemLinksPanel.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "OptionsPages.h"
#include "Screenshot.h"
#include "frmHolidayList.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

// A fixed day for the clock, so due dates and the early-warning window are worked out from a known
// date.
const QDate kToday(2026, 3, 2);

// One active item, due in ten days, with a cost in the item and in its open history row.
struct EffectSession : OptionsSession {
    // Freezes the clock at 9:30 on kToday and adds item 1 with a 90-day interval and a cost of
    // 1250.5, plus one history row due ten days later costing 12.5. With a warning of five days
    // that row starts outside the warning, and MM/yyyy is off.
    EffectSession()
    {
        Clock::set(QDateTime(kToday, QTime(9, 30)));
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status, "
                                  "[Action Interval], [Acquisition Cost]) VALUES (1, 'Caliper', "
                                  "'Active', 90, 1250.5)"));
        db.execute(QStringLiteral("INSERT INTO History ([Item No], [Date Due], [Actual Cost]) "
                                  "VALUES (1, ?, 12.5)"),
            { kToday.addDays(10) });
        app->setEarlyWarningInterval(5);
        app->setCurrencySymbol(QStringLiteral("$"));
        app->setUseMMYYYYFormat(0);
    }
    // The clock is reset so that later tests see the real time again.
    ~EffectSession() { Clock::reset(); }
};

// Loads, sizes and shows the main window on the session database; the helpers reach the items grid
// and the history grid and read cells by column heading.
struct MainWindow {
    frmCalidora w;
    explicit MainWindow(EffectSession &s)
        : w(&s.db)
    {
        w.load();
        w.resize(1100, 760);
        w.show();
    }
    QTableView *tabular() const { return w.gridPage()->grid(); }
    QTableView *history() const { return w.historyPage()->grid(); }
    QString tabularCell(const QString &heading) const
    {
        ItemsGridModel *m = w.gridPage()->model();
        // The items cell is found through item 1's row number, so sort order does not matter; the
        // history cell always uses row 0, the single history row.
        return m->index(m->rowOfItem(1), m->column(heading)).data().toString();
    }
    QModelIndex historyCell(const QString &heading) const
    {
        HistoryModel *m = w.historyPage()->model();
        return m->index(0, m->column(heading));
    }
};

} // namespace

// Grid settings changed once in Options must reach four grids at once: the tabular items grid, the
// history grid, the links panel and a separate holiday list window, none of them reopened.
TEST(OptionsTakeEffect, EveryGridFollowsTheGridSettingsAtOnce)
{
    EffectSession s;
    MainWindow main(s);
    main.w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    frmHolidayList holidays(s.db);
    holidays.show();

    changeOptions(main.w, [&](frmOptions &o) {
        OptionsPages &p = o.pages();
        // Each colour button opens the colour dialog, so its answer is queued just before the
        // click. cmdColor[0] gets 0xFFF0C0 and is expected as AlternateBase, and cmdColor[1] gets
        // 0xE8F0FF and is expected as Base.
        s.ui.answerColour(0xFFF0C0);
        p.cmdColor[0]->click();
        s.ui.answerColour(0xE8F0FF);
        p.cmdColor[1]->click();
        p.chkUseGridLines->setChecked(false);
        p.chkAlphaBlend->setChecked(false);
        p.optGridStyle[3]->setChecked(true);
    });

    struct Case {
        const char *name;
        QTableView *grid;
    };
    // A grid that cannot be found is a null pointer here, which the ASSERT below reports by the
    // case's name.
    const Case cases[] = {
        { "Tabular", main.tabular() },
        { "History", main.history() },
        { "Links", main.w.linksPanel()->findChild<QTableView *>(QStringLiteral("lxGridLinks")) },
        { "Holidays", holidays.findChild<QTableView *>(QStringLiteral("lxGridHolidays")) },
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.grid, nullptr) << c.name;
        EXPECT_EQ(c.grid->palette().color(QPalette::Base), QColor(0xE8, 0xF0, 0xFF)) << c.name;
        EXPECT_EQ(c.grid->palette().color(QPalette::AlternateBase), QColor(0xFF, 0xF0, 0xC0))
            << c.name;
        // With blended selection off, the highlight colour is fully opaque, alpha 255.
        EXPECT_EQ(c.grid->palette().color(QPalette::Highlight).alpha(), 255) << c.name;
        EXPECT_TRUE(c.grid->alternatingRowColors()) << c.name;
        EXPECT_FALSE(c.grid->showGrid()) << c.name;
        EXPECT_FALSE(GridAppearance::blends(c.grid)) << c.name;
        // Grid style 3, chosen with optGridStyle[3], must show up as the header's style sheet for
        // that style.
        EXPECT_EQ(c.grid->horizontalHeader()->styleSheet(), GridAppearance::headerStyleSheet(3))
            << c.name;
    }
    SaveScreenshot(&main.w, QStringLiteral("options_effect_tabular"));
    main.w.CmdBar_ButtonClick(QStringLiteral("VIEW_HISTORY"));
    SaveScreenshot(&main.w, QStringLiteral("options_effect_history"));

    // Back to lines and a blended selection: the highlight turns see-through again.
    changeOptions(main.w, [](frmOptions &o) {
        o.pages().chkUseGridLines->setChecked(true);
        o.pages().chkAlphaBlend->setChecked(true);
    });
    // After grid lines and blending are turned back on, every grid shows lines and a highlight
    // with alpha below 255.
    for (const Case &c : cases) {
        EXPECT_TRUE(c.grid->showGrid()) << c.name;
        EXPECT_TRUE(GridAppearance::blends(c.grid)) << c.name;
        EXPECT_LT(c.grid->palette().color(QPalette::Highlight).alpha(), 255) << c.name;
    }
}

// Currency symbol, early-warning interval and MM/yyyy due format must show in the open grids and
// form without reloading.
TEST(OptionsTakeEffect, CurrencyWarningAndDueFormatShowAtOnce)
{
    EffectSession s;
    MainWindow main(s);
    main.w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    // The due label is captured before the change to prove that it changes afterwards.
    const QString dueBefore = main.w.formPage()->lblNextDue()->text();
    EXPECT_EQ(main.tabularCell(QStringLiteral("Acquisition Cost")), QStringLiteral("$1,250.50"));
    EXPECT_EQ(main.historyCell(QStringLiteral("Actual Cost")).data().toString(),
        QStringLiteral("$12.50"));
    // No foreground colour means the row is not marked: it is ten days ahead and the warning is
    // five days.
    EXPECT_FALSE(main.historyCell(QStringLiteral("Actual Cost")).data(Qt::ForegroundRole).isValid())
        << "ten days ahead is not near due with a warning of five";

    changeOptions(main.w, [](frmOptions &o) {
        o.pages().txtCurrencySymbol->setText(QStringLiteral("CHF "));
        // Raising the warning to 15 days brings the row due in ten days inside it, so both the
        // items grid and the history row are expected to be NearDue.
        o.pages().txtEarlyWarningInterval->setText(QStringLiteral("15"));
        o.pages().chkUseMMYYYY->setChecked(true);
    });

    EXPECT_EQ(main.tabularCell(QStringLiteral("Acquisition Cost")), QStringLiteral("CHF 1,250.50"));
    EXPECT_EQ(main.historyCell(QStringLiteral("Actual Cost")).data().toString(),
        QStringLiteral("CHF 12.50"));
    // The edit role keeps the raw number 12.5, with no symbol and no thousands grouping.
    EXPECT_EQ(main.historyCell(QStringLiteral("Actual Cost")).data(Qt::EditRole).toString(),
        QStringLiteral("12.5"))
        << "the cell edits without the symbol";
    ItemsGridModel *grid = main.w.gridPage()->model();
    EXPECT_EQ(grid->index(grid->rowOfItem(1), 0).data(ItemsGridModel::DueStateRole).toInt(),
        int(DueState::NearDue));
    EXPECT_EQ(main.historyCell(QStringLiteral("Date Due")).data(HistoryModel::DueStateRole).toInt(),
        int(DueState::NearDue));
    // Switches to the form view, where the next-due label must now end with a space and the due
    // date in MM/yyyy.
    main.w.CmdBar_ButtonClick(QStringLiteral("VIEW_FORM_VIEW"));
    EXPECT_NE(main.w.formPage()->lblNextDue()->text(), dueBefore);
    EXPECT_TRUE(main.w.formPage()->lblNextDue()->text().endsWith(
        QStringLiteral(" ") + kToday.addDays(10).toString(QStringLiteral("MM/yyyy"))))
        << main.w.formPage()->lblNextDue()->text().toStdString();
}

TEST(OptionsTakeEffect, MainWindowFollowsAppearanceToolTipsTitleAndCommands)
{
    EffectSession s;
    // Set before the main window is built, so it starts with a styled Exit button, a tooltip, and
    // the delete command disabled while DeleteOldItems is 0.
    s.app->setUseBtnGradient(1);
    s.app->setShowToolTips(true);
    s.app->setDeleteOldItems(0);
    MainWindow main(s);
    QPushButton *exit = main.w.findChild<QPushButton *>(QStringLiteral("cmdExit"));
    ASSERT_NE(exit, nullptr);
    const QString tip = exit->toolTip();
    ASSERT_FALSE(tip.isEmpty());
    EXPECT_FALSE(exit->styleSheet().isEmpty());
    QAction *remove = main.w.command(QStringLiteral("EDIT_DELETE_ITEM"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());

    changeOptions(main.w, [](frmOptions &o) {
        OptionsPages &p = o.pages();
        p.chkUseBtnGradient->setChecked(false);
        p.chkShowToolTips->setChecked(false);
        p.chkDeleteOldItems->setChecked(true);
        p.txtCompanyName->setText(QStringLiteral("Southwind Gauges"));
    });
    EXPECT_TRUE(exit->styleSheet().isEmpty());
    EXPECT_TRUE(exit->toolTip().isEmpty());
    EXPECT_TRUE(remove->isEnabled());
    // The window title must begin with the new company name followed by " - ".
    EXPECT_TRUE(main.w.windowTitle().startsWith(QStringLiteral("Southwind Gauges - ")));

    changeOptions(main.w, [](frmOptions &o) {
        o.pages().chkUseBtnGradient->setChecked(true);
        o.pages().chkShowToolTips->setChecked(true);
    });
    EXPECT_FALSE(exit->styleSheet().isEmpty());
    // Turning tooltips back on restores the same tip text as before, not an empty or different
    // one.
    EXPECT_EQ(exit->toolTip(), tip);
}
