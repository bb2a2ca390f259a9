// The options window as the main window opens it: the Options command and the report
// window's question for the designer's path.
#include "options_MainWindowSession.h"

#include "ItemFormPage.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "Messages.h"
#include "OptionsPages.h"
#include "Screenshot.h"
#include "UserFieldNames.h"
#include "frmCalidora.h"
#include "frmOptions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The Tools Options command opens the window on the administrator override page, and OK stores the
// new currency symbol while the main window stays visible.
TEST(OptionsFromMainWindow, OptionsCommandOpensTheFirstPageAndOkStores)
{
    OptionsSession s;
    frmCalidora w(&s.db);
    w.load();
    int page = -1;
    // The action is armed before the click, because the options window runs modally and
    // CmdBar_ButtonClick returns only after it closes.
    whenModal(QStringLiteral("frmOptions"), [&](QWidget *modal) {
        auto *options = static_cast<frmOptions *>(modal);
        page = options->currentPage();
        options->pages().txtCurrencySymbol->setText(QStringLiteral("CHF"));
        options->cmdOK->click();
    });
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_OPTIONS"));
    EXPECT_EQ(page, OptionsPages::AdministratorOverride);
    EXPECT_EQ(s.app->CurrencySymbol(), QStringLiteral("CHF"));
    EXPECT_TRUE(w.isVisible());
}

// A rename through the main window shows 3294, marks the session as opened from the main form and
// hides the main window. A second main window on the same database then stands in for the new
// start.
TEST(OptionsFromMainWindow, RenamedFieldsCloseTheMainWindowForTheRestart)
{
    OptionsSession s;
    frmCalidora w(&s.db);
    w.load();
    w.show();
    whenModal(QStringLiteral("frmOptions"), [&](QWidget *modal) {
        auto *options = static_cast<frmOptions *>(modal);
        options->pages().txtFieldName[0]->setText(QStringLiteral("Torque Range"));
        options->cmdOK->click();
    });
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_OPTIONS"));
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 3294 });
    EXPECT_TRUE(s.app->OpenedFromMainForm());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(UserFieldNames::read(s.db).first(), QStringLiteral("Torque Range"));

    // The main window of the new start shows the new name in the item form and the grid.
    s.db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], [Torque Range]) VALUES (?, ?)"),
        { 5, QStringLiteral("0-50 Nm") });
    frmCalidora again(&s.db);
    again.load();
    again.resize(1100, 760);
    again.show();
    // Caption 26 of the item form is expected to read the new name followed by a colon.
    EXPECT_EQ(again.formPage()->caption(26)->text(), QStringLiteral("Torque Range:"));
    SaveScreenshot(&again, QStringLiteral("renamed_item_form"));
    again.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    ItemsGridModel *grid = again.gridPage()->model();
    // The grid's column is looked up by the new name; a negative index means the column is
    // missing.
    const int column = grid->column(QStringLiteral("Torque Range"));
    ASSERT_GE(column, 0);
    EXPECT_EQ(grid->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("Torque Range"));
    EXPECT_EQ(grid->text(grid->rowOfItem(5), column), QStringLiteral("0-50 Nm"));
    // Scrolls item 5's renamed cell into view so the screenshot shows it.
    if (auto *view = again.gridPage()->findChild<QTableView *>())
        view->scrollTo(grid->index(grid->rowOfItem(5), column));
    SaveScreenshot(&again, QStringLiteral("renamed_tabular"));
}

// With an empty designer path, running the designer from the report window asks message 3450. A
// Yes answer opens Options on the report designer path page, and OK there stores the chosen path.
TEST(OptionsFromMainWindow, ReportWindowOpensTheDesignerPage)
{
    OptionsSession s;
    s.app->setCrystalReportsPath(QString());
    frmCalidora w(&s.db);
    w.load();
    int page = -1;
    // The waits nest: the report viewer is modal, and inside it the Options wait is armed before
    // the designer button is clicked. After OK the viewer closes on a zero-delay timer, so the
    // REP_REPORTS click returns.
    whenModal(QStringLiteral("frmReportViewer"), [&](QWidget *viewer) {
        // The viewer is captured by value because the outer lambda's parameter is gone once that
        // lambda returns.
        whenModal(QStringLiteral("frmOptions"), [&, viewer](QWidget *modal) {
            auto *options = static_cast<frmOptions *>(modal);
            page = options->currentPage();
            options->pages().txtReportGeneratorPathAndFileName->setText(
                QStringLiteral("/usr/bin/xmledit"));
            options->cmdOK->click();
            QTimer::singleShot(0, viewer, [viewer] { viewer->close(); });
        });
        s.ui.answerMessage(AnsYes);
        viewer->findChild<QPushButton *>(QStringLiteral("cmdRunReportGenerator"))->click();
    });
    w.CmdBar_ButtonClick(QStringLiteral("REP_REPORTS"));
    EXPECT_TRUE(s.ui.messageIds().contains(3450));
    EXPECT_EQ(page, OptionsPages::ReportDesignerPath);
    EXPECT_EQ(s.app->CrystalReportsPath(), QStringLiteral("/usr/bin/xmledit"));
}
