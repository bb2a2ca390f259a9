// Adding items through the main window's Add command, from a data file without any item: the
// wizard opens over the main window with Add disabled, and the item added is shown with its
// due date and History rows.
#include "wizard_Session.h"

#include "Screenshot.h"
#include "DueRule.h"
#include "HistoryModel.h"
#include "HistoryPage.h"
#include "ItemFormPage.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "frmCalidora.h"

#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Runs the main window's Add command while a step drives the wizard it opens; a wizard the step
// leaves open is cancelled, so that a failed expectation cannot hang the test.
void AddThroughWizard(frmCalidora &w, const QString &command,
    const std::function<void(frmWizard &)> &step, bool *addDisabled)
{
    QTimer::singleShot(0, &w, [&] {
        auto *wizard = w.findChild<frmWizard *>();
        ASSERT_NE(wizard, nullptr);
        *addDisabled = !w.command(QStringLiteral("EDIT_ADD_NEW_ITEM"))->isEnabled()
            && !w.lowerButton(QStringLiteral("cmdAdd"))->isEnabled();
        step(*wizard);
        if (wizard->isVisible())
            wizard->reject();
    });
    if (command == QLatin1String("cmdAdd"))
        w.lowerButton(QStringLiteral("cmdAdd"))->click();
    else
        w.CmdBar_ButtonClick(command);
}

QStringList historyRows(frmCalidora &w)
{
    HistoryModel *model = w.historyPage()->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << ValueText(model->value(row, QStringLiteral("Date Done"))) + QLatin1Char('|')
                + ValueText(model->value(row, QStringLiteral("Date Due"))) + QLatin1Char('|')
                + model->value(row, QStringLiteral("Comment")).toString();
    rows.sort();
    return rows;
}
} // namespace

TEST(WizardFromMainWindow, ThreeItemsFromAnEmptyDataFile)
{
    WizardSession s(false);
    s.workWeek();
    frmCalidora w(&s.db);
    w.load();
    w.resize(1100, 720);
    w.show();
    ASSERT_EQ(w.items()->count(), 0);
    s.ui.clear();

    // 1: typed in full; every lookup value is new to the file and is added when offered. The
    // interval of 30 days from 2 March lands on Wednesday 1 April.
    bool addDisabled = false;
    AddThroughWizard(
        w, QStringLiteral("EDIT_ADD_NEW_ITEM"),
        [&](frmWizard &z) {
            FillRequired(z, QStringLiteral("Outside micrometer 0-25 mm"));
            z.txtModelNo->setText(QStringLiteral("OM-25"));
            z.dtpLastActionDate->setValue(QDate(2026, 3, 2));
            for (int answer = 0; answer < 3; ++answer) // Lab, Bench 4, Acme
                s.ui.answerMessage(AnsYes);
            ASSERT_EQ(NextTo(z, 7), 7);
            z.cmdNav_Click(frmWizard::Finish);
        },
        &addDisabled);
    EXPECT_TRUE(addDisabled) << "Add is disabled while the wizard is open";
    EXPECT_TRUE(w.command(QStringLiteral("EDIT_ADD_NEW_ITEM"))->isEnabled());
    EXPECT_TRUE(w.lowerButton(QStringLiteral("cmdAdd"))->isEnabled());
    EXPECT_EQ(s.ui.messageIds(), (QList<long> { 9125, 9125, 9125 }));
    ASSERT_EQ(w.currentItem(), 1);
    EXPECT_EQ(w.formPage()->lblNextDue()->text(),
        QStringLiteral("Next due date:  ") + ShortDateText(QDate(2026, 4, 1)));
    EXPECT_EQ(historyRows(w),
        (QStringList {
            ShortDateText(QDate(2026, 3, 2)) + QStringLiteral("||Item added to database"),
            QStringLiteral("|") + ShortDateText(QDate(2026, 4, 1))
                + QStringLiteral("|First action date") }));

    // 2: a clone of item 1 with its own description and interval; 45 days from today
    // (Wednesday 18 March) is Saturday 2 May, moved to Monday 4 May. Added by the button.
    AddThroughWizard(
        w, QStringLiteral("cmdAdd"),
        [&](frmWizard &z) {
            z.cmdClone_Click();
            z.lxGridItems->selectRow(0);
            EXPECT_EQ(z.cboLookups[5]->currentText(), QStringLiteral("Lab"));
            z.txtItemDescription->setPlainText(QStringLiteral("Outside micrometer 25-50 mm"));
            EXPECT_EQ(z.txtActionInterval->text(), QStringLiteral("30"));
            z.txtActionInterval->setText(QStringLiteral("45"));
            SaveScreenshot(&z, QStringLiteral("wizard_e2e_clone"));
            ASSERT_EQ(NextTo(z, 7), 7);
            SaveScreenshot(&z, QStringLiteral("wizard_e2e_clone_summary"));
            z.cmdNav_Click(frmWizard::Finish);
        },
        &addDisabled);
    ASSERT_EQ(w.currentItem(), 2);
    EXPECT_EQ(w.formPage()->lblNextDue()->text(),
        QStringLiteral("Next due date:  ") + ShortDateText(QDate(2026, 5, 4)));
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Model Number] FROM ItemMaster WHERE [Item No] "
                                         "= 2"))
                  .toString(),
        QStringLiteral("OM-25"));
    EXPECT_EQ(historyRows(w).size(), 2);

    // 3: a retired item: no interval, one History row done today, no due date.
    AddThroughWizard(
        w, QStringLiteral("EDIT_ADD_NEW_ITEM"),
        [&](frmWizard &z) {
            FillRequired(z, QStringLiteral("Dial indicator (spare)"));
            ASSERT_EQ(NextTo(z, 4), 4);
            z.cboLookups[8]->setEditText(QStringLiteral("Retired"));
            z.cboLookups_LostFocus(8);
            ASSERT_EQ(NextTo(z, 7), 7);
            z.cmdNav_Click(frmWizard::Finish);
        },
        &addDisabled);
    ASSERT_EQ(w.currentItem(), 3);
    EXPECT_EQ(w.items()->count(), 3);
    EXPECT_EQ(w.formPage()->lblNextDue()->text(), QStringLiteral(" "));
    EXPECT_EQ(historyRows(w),
        QStringList { ShortDateText(s.today()) + QStringLiteral("||Item added to database") });
    SaveScreenshot(&w, QStringLiteral("wizard_e2e_result_form"));
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_TABULAR"));
    SaveScreenshot(&w, QStringLiteral("wizard_e2e_result_list"));
    w.CmdBar_ButtonClick(QStringLiteral("VIEW_HISTORY"));
    w.cmdMove_Click(0);
    SaveScreenshot(&w, QStringLiteral("wizard_e2e_result_history"));
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Add' "
                                     "AND [Table Name] IN ('ItemMaster', 'History')")),
        3 + 5);
}

TEST(WizardFromMainWindow, CancelledWizardLeavesTheListAsItWas)
{
    WizardSession s;
    s.addItem(5);
    frmCalidora w(&s.db);
    w.load();
    w.show();
    bool addDisabled = false;
    AddThroughWizard(
        w, QStringLiteral("EDIT_ADD_NEW_ITEM"),
        [](frmWizard &z) { z.cmdNav_Click(frmWizard::Cancel); }, &addDisabled);
    EXPECT_TRUE(addDisabled);
    EXPECT_EQ(w.items()->count(), 1);
    EXPECT_EQ(w.currentItem(), 5);
    EXPECT_TRUE(w.command(QStringLiteral("EDIT_ADD_NEW_ITEM"))->isEnabled());
}
