// The add-item wizard driven as a user would: its pages and buttons, the checks of Next, the
// interval and the due date, the status rules, lookup values, Clone, Help, Cancel and Finish.
#include "wizard_Session.h"

#include "Screenshot.h"
#include "CloneItemsModel.h"
#include "DueRule.h"
#include "Messages.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Builds the expected window title from message 3112, a space and the step's message, so titles
// are compared without their text written into the test.
QString caption(long step)
{
    return GetMessage(3112) + QLatin1Char(' ') + GetMessage(step);
}

// Looks up a page's instruction label by object name; for page 3 it finds lblInstruction3.
QLabel *instruction(frmWizard &w, int page)
{
    return w.findChild<QLabel *>(QStringLiteral("lblInstruction%1").arg(page));
}
} // namespace

// Walks pages 1 to 7 after filling the required fields. On each page it checks the caption,
// instruction, picture, and which of Back, Next and Finish are enabled. It then goes back two
// pages to show that Finish stays enabled once page 7 has been reached.
TEST(Wizard, PagesCaptionsInstructionsAndButtons)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    const long captions[] = { 3113, 3114, 3115, 3116, 3117, 3118, 3119 };
    // Both tables are indexed by page - 1, and the instruction ids are not in page order: page 3
    // expects 3106 and page 4 expects 3103.
    const long instructions[] = { 3101, 3102, 3106, 3103, 3104, 3107, 3105 };
    for (int page = 1; page <= 7; ++page) {
        // NextTo returns the page it stopped on; if it stops early, the first message id shows
        // which check refused.
        ASSERT_EQ(NextTo(w, page), page) << s.ui.messageIds().value(0);
        EXPECT_EQ(w.windowTitle(), caption(captions[page - 1])) << page;
        EXPECT_EQ(instruction(w, page)->text(), GetMessage(instructions[page - 1])) << page;
        EXPECT_TRUE(instruction(w, page)->isVisible()) << page;
        const auto *picture = w.findChild<QLabel *>(QStringLiteral("imgPage%1").arg(page));
        EXPECT_FALSE(picture->pixmap().isNull()) << page;
        EXPECT_EQ(w.cmdNav[frmWizard::Back]->isEnabled(), page > 1) << page;
        EXPECT_EQ(w.cmdNav[frmWizard::Next]->isEnabled(), page < 7) << page;
        EXPECT_EQ(w.cmdNav[frmWizard::Finish]->isEnabled(), page == 7) << page;
        SaveScreenshot(&w, QStringLiteral("wizard_step%1").arg(page));
    }
    // Two Backs from page 7 land on page 5, whose caption is 3117, the fifth entry of captions.
    w.cmdNav_Click(frmWizard::Back);
    w.cmdNav_Click(frmWizard::Back);
    EXPECT_EQ(w.currentPage(), 5);
    EXPECT_TRUE(w.cmdNav[frmWizard::Finish]->isEnabled()) << "Finish stays once reached";
    EXPECT_EQ(w.windowTitle(), caption(3117));
}

// On each page the tutorial question, message 3108, is answered No, so the page's help topic is
// shown. At the end it is answered Yes, and the tutorial opens through the shell with no help
// topic shown.
TEST(Wizard, HelpAsksForTheTutorialOrShowsThePagesTopic)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    const int topics[] = { 135, 136, 137, 138, 225, 10579, 139 };
    for (int page = 1; page <= 7; ++page) {
        ASSERT_EQ(NextTo(w, page), page);
        s.ui.clear();
        // The queued No answers the tutorial question, which comes before any help is shown.
        s.ui.answerMessage(AnsNo);
        // Odd pages press the Help button and even pages press F1, so both routes are checked
        // against the same topics.
        if (page % 2)
            w.cmdNav_Click(frmWizard::Help);
        else
            QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_EQ(s.ui.messageIds(), QList<long> { 3108 }) << page;
        ASSERT_EQ(s.ui.shownOf(UiKind::Help).size(), 1) << page;
        EXPECT_EQ(s.ui.shownOf(UiKind::Help).first().number, topics[page - 1]) << page;
    }
    s.ui.clear();
    s.ui.answerMessage(AnsYes);
    // The shell call is answered with 42; only the text passed to the shell is checked.
    s.ui.answerShell(42);
    w.cmdNav_Click(frmWizard::Help);
    ASSERT_EQ(s.ui.shownOf(UiKind::Shell).size(), 1);
    EXPECT_EQ(s.ui.shownOf(UiKind::Shell).first().text,
        QStringLiteral("https://www.calidora.example/tutorials/AddEquipment.htm"));
    EXPECT_TRUE(s.ui.shownOf(UiKind::Help).isEmpty());
}

// Each case spoils one required field and asks Next to run to page 7. The walk must stop on the
// page that owns the field, with exactly one message, and leave focus on the offending widget.
TEST(Wizard, NextRefusesWhatIsMissingAndStaysOnThePage)
{
    struct Case {
        const char *name;
        std::function<void(frmWizard &)> spoil;
        // page is where the walk stops, id the single message expected, and focus the object name
        // that must have focus.
        int page; // where Next stops
        long id;
        const char *focus;
    };
    // A description of a single space counts as empty. The custodian and manufacturer cases stop
    // on page 2, and the item type and status cases stop on page 4.
    const QList<Case> cases {
        { "empty description",
            [](frmWizard &w) { w.txtItemDescription->setPlainText(QStringLiteral(" ")); }, 1, 9116,
            "txtItemDescription" },
        { "no custodian", [](frmWizard &w) { w.cboLookups[5]->setEditText(QString()); }, 2, 9117,
            "cboLookups5" },
        { "no manufacturer", [](frmWizard &w) { w.cboLookups[2]->setEditText(QString()); }, 2, 9117,
            "cboLookups2" },
        { "no item type", [](frmWizard &w) { w.cboLookups[4]->setEditText(QString()); }, 4, 9117,
            "cboLookups4" },
        { "no status", [](frmWizard &w) { w.cboLookups[8]->setEditText(QString()); }, 4, 9117,
            "cboLookups8" },
    };
    for (const Case &c : cases) {
        // A fresh session and wizard for each case stop one case's spoiled field from leaking into
        // the next.
        WizardSession s;
        frmWizard w(s.db);
        w.show();
        FillRequired(w);
        c.spoil(w);
        s.ui.clear();
        EXPECT_EQ(NextTo(w, 7), c.page) << c.name;
        EXPECT_EQ(s.ui.messageIds(), QList<long> { c.id }) << c.name;
        // Message 9117 is the only one whose shown description must end with a full stop.
        if (c.id == 9117) {
            EXPECT_TRUE(s.ui.lastMessage()->description.endsWith(QLatin1Char('.'))) << c.name;
        }
        ASSERT_NE(w.focusWidget(), nullptr) << c.name;
        EXPECT_EQ(w.focusWidget()->objectName(), QLatin1String(c.focus)) << c.name;
    }
}

// Each bad interval is refused twice with the same single message: once as it is typed, leaving
// the due date untouched, and again at Next, which keeps the wizard on page 4.
TEST(Wizard, BadIntervalsAreRefusedAsTypedAndAtNext)
{
    struct Case {
        const char *typed;
        long id;
    };
    // Empty gives 9061, 0 and 1828 give 9058, a fraction or a word gives 9105, and a negative
    // gives 9090.
    const Case cases[] = { { "", 9061 }, { "0", 9058 }, { "1828", 9058 }, { "12.5", 9105 },
        { "-3", 9090 }, { "ten", 9105 } };
    for (const Case &c : cases) {
        WizardSession s;
        frmWizard w(s.db);
        w.show();
        FillRequired(w);
        ASSERT_EQ(NextTo(w, 4), 4);
        // This due date is taken before typing, because a refused interval must leave it
        // unchanged.
        const QDate due = w.dtpDateDue->value();
        s.ui.clear();
        w.txtActionInterval->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(s.ui.messageIds(), QList<long> { c.id }) << c.typed;
        EXPECT_EQ(w.dtpDateDue->value(), due) << c.typed;
        s.ui.clear();
        w.cmdNav_Click(frmWizard::Next);
        EXPECT_EQ(w.currentPage(), 4) << c.typed;
        EXPECT_EQ(s.ui.messageIds(), QList<long> { c.id }) << c.typed;
    }
}

// An interval of 400 is asked about with message 8008 when typed and again at Next. No keeps page
// 4, Yes moves on to page 5, so the question appears three times in all.
TEST(Wizard, IntervalOverAYearIsAskedAboutAsTypedAndAtNext)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    ASSERT_EQ(NextTo(w, 4), 4);
    s.ui.clear();
    s.ui.answerMessage(AnsNo);
    w.txtActionInterval->setText(QStringLiteral("400"));
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 8008 });
    // After the No, the whole typed value is selected for correction.
    EXPECT_EQ(w.txtActionInterval->selectedText(), QStringLiteral("400"));
    s.ui.answerMessage(AnsNo);
    w.cmdNav_Click(frmWizard::Next);
    EXPECT_EQ(w.currentPage(), 4);
    s.ui.answerMessage(AnsYes);
    w.cmdNav_Click(frmWizard::Next);
    EXPECT_EQ(w.currentPage(), 5);
    EXPECT_EQ(s.ui.messageIds(), (QList<long> { 8008, 8008, 8008 }));
}

// With a working week and one holiday stored, the due date is the last action date plus the
// interval, moved forward past weekend days and holidays.
TEST(Wizard, DueDateFollowsTheIntervalAndTheLastActionOffNonWorkDays)
{
    WizardSession s;
    s.workWeek();
    s.db.execute(QStringLiteral("INSERT INTO Holiday (Holiday, [Date]) VALUES ('Spring', ?)"),
        { QDate(2026, 4, 6) });
    frmWizard w(s.db);
    w.show();
    // On opening, both dates default to today.
    EXPECT_EQ(w.dtpLastActionDate->value(), s.today());
    EXPECT_EQ(w.dtpDateDue->value(), s.today());
    // An empty interval when the last action date changes becomes a year.
    w.dtpLastActionDate->setValue(QDate(2026, 3, 1));
    // The change shows only message 9124. The interval becomes 365 and the due date lands a year
    // later on a Monday, so it needs no shift.
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9124 });
    EXPECT_EQ(w.txtActionInterval->text(), QStringLiteral("365"));
    EXPECT_EQ(w.dtpDateDue->value(), QDate(2027, 3, 1)) << "Monday 1 March 2027";
    struct Case {
        const char *interval;
        QDate lastAction;
        QDate due;
    };
    // 30 days ends on a Tuesday and stays there. 34 days ends on a Saturday and skips Sunday and
    // the holiday Monday to reach Tuesday. 35 days ends on the Sunday and reaches the same
    // Tuesday. From the second of the month, 35 days ends on the holiday itself. 7 days from a
    // Saturday ends on a Saturday and moves two days to Monday.
    const Case cases[] = {
        { "30", QDate(2026, 3, 1), QDate(2026, 3, 31) },
        { "34", QDate(2026, 3, 1), QDate(2026, 4, 7) }, // Saturday, Sunday, then a holiday
        { "35", QDate(2026, 3, 1), QDate(2026, 4, 7) },
        { "35", QDate(2026, 3, 2), QDate(2026, 4, 7) }, // Monday 6 April is the holiday
        { "7", QDate(2026, 3, 7), QDate(2026, 3, 16) }, // a Saturday moves to Monday
    };
    s.ui.clear();
    for (const Case &c : cases) {
        // The interval is set before the date, so the date change recomputes with the case's
        // interval.
        w.txtActionInterval->setText(QString::fromLatin1(c.interval));
        w.dtpLastActionDate->setValue(c.lastAction);
        EXPECT_EQ(w.dtpDateDue->value(), c.due)
            << c.interval << " " << c.lastAction.toString().toStdString();
    }
    // Every interval here is valid and not empty, so no message is shown.
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
}

// Setting status Retired and leaving the box shows 9032, clears the interval and disables it along
// with both dates, so page 4 passes without an interval. Setting Active again re-enables them and
// resets the last action date to today.
TEST(Wizard, ItemNotActiveHasNoIntervalNorDates)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    ASSERT_EQ(NextTo(w, 4), 4);
    w.dtpLastActionDate->setValue(QDate(2026, 2, 2));
    w.cboLookups[8]->setEditText(QStringLiteral("Retired"));
    s.ui.clear();
    // The status rule runs when the box loses focus, so the test calls that handler directly after
    // changing the text.
    w.cboLookups_LostFocus(8);
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9032 });
    EXPECT_TRUE(w.txtActionInterval->text().isEmpty());
    EXPECT_FALSE(w.txtActionInterval->isEnabled());
    EXPECT_FALSE(w.dtpLastActionDate->isEnabled());
    EXPECT_FALSE(w.dtpDateDue->isEnabled());
    EXPECT_EQ(NextTo(w, 5), 5) << "no interval is needed";
    w.cmdNav_Click(frmWizard::Back);
    w.cboLookups[8]->setEditText(QStringLiteral("Active"));
    w.cboLookups_LostFocus(8);
    EXPECT_TRUE(w.txtActionInterval->isEnabled());
    EXPECT_TRUE(w.dtpDateDue->isEnabled());
    EXPECT_EQ(w.dtpLastActionDate->value(), s.today());
}

TEST(Wizard, ApostropheInALookupBoxIsDropped)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    NextTo(w, 2);
    w.cboLookups[5]->setEditText(QString());
    s.ui.clear();
    // keyClicks sends one character at a time, so the apostrophe is refused with 9129 as it is
    // typed and the rest of the text stays.
    QTest::keyClicks(w.cboLookups[5]->lineEdit(), QStringLiteral("O'Brien"));
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9129 });
    EXPECT_EQ(w.cboLookups[5]->currentText(), QStringLiteral("OBrien"));
}

// Leaving a lookup box with a value its table lacks offers to add it with 9125. Yes inserts the
// row and adds the value to the list. No keeps the text, and leaving page 6 then asks again; a
// second No shows 9088 and stays on page 6 without inserting.
TEST(Wizard, NewLookupValuesAreOfferedAndADeclinedOneStopsStepSix)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    NextTo(w, 2);
    const QString custodians = QStringLiteral("SELECT Count(*) FROM Custodian WHERE Custodian = ?");
    // Leaving a box with a new value offers it for its table.
    w.cboLookups[5]->setEditText(QStringLiteral("Shop 7"));
    s.ui.clear();
    s.ui.answerMessage(AnsYes);
    w.cboLookups_LostFocus(5);
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9125 });
    EXPECT_EQ(s.count(custodians, { QStringLiteral("Shop 7") }), 1);
    EXPECT_GE(w.cboLookups[5]->findText(QStringLiteral("Shop 7")), 0);
    // Declined: the text is kept for correction, and step 6 refuses to go on with it.
    w.cboLookups[6]->setEditText(QStringLiteral("Cellar"));
    s.ui.clear();
    s.ui.answerMessage(AnsNo);
    w.cboLookups_LostFocus(6);
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9125 });
    EXPECT_EQ(w.cboLookups[6]->currentText(), QStringLiteral("Cellar"));
    // The walk reaches page 6; the declined location is checked only when leaving that page.
    ASSERT_EQ(NextTo(w, 6), 6);
    s.ui.clear();
    s.ui.answerMessage(AnsNo);
    w.cmdNav_Click(frmWizard::Next);
    EXPECT_EQ(w.currentPage(), 6);
    EXPECT_EQ(s.ui.messageIds(), (QList<long> { 9125, 9088 }));
    EXPECT_EQ(
        s.count(QStringLiteral("SELECT Count(*) FROM Location WHERE Location = 'Cellar'")), 0);
}

// Pressing Clone shows the item grid in table order and disables Clone. Typing in the filter
// narrows the rows, and selecting a row copies that item's fields into the wizard without
// recomputing the due date or showing any message.
TEST(Wizard, CloneGridNarrowsAsTypedAndCopiesTheItemChosen)
{
    WizardSession s;
    s.db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Custodian, "
                                "Manufacturer, [Model Number], Status, [Action Interval], Memo) "
                                "VALUES (12, 'Digital caliper', 'Lab', 'Acme', 'DC-6', "
                                "'Active', 180, 'spare battery')"));
    s.db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (3, "
                                "'Torque wrench'), (120, 'Pressure gauge'), (7, NULL)"));
    frmWizard w(s.db);
    w.show();
    const QDate due = w.dtpDateDue->value();
    EXPECT_TRUE(w.lxGridItems->isHidden());
    w.cmdClone_Click();
    EXPECT_FALSE(w.cmdClone->isEnabled());
    EXPECT_TRUE(w.lxGridItems->isVisible());
    CloneItemsModel *model = w.cloneModel();
    ASSERT_EQ(model->rowCount(), 4);
    // Item 12 was inserted before items 3, 120 and 7, so finding it in row 0 shows the rows are
    // not sorted by number.
    EXPECT_EQ(model->itemNoAt(0), 12) << "table order";
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Item"));
    // Row 3 is item 7, whose NULL description shows as empty text.
    EXPECT_EQ(model->data(model->index(3, 1)).toString(), QString());
    struct Case {
        const char *typed;
        QList<long> items;
    };
    // "12" matches items 12 and 120. "CAL" and "caliper" match item 12's description whatever the
    // case. "e" matches every description that is not NULL. "gauge x" matches nothing, and the
    // empty filter brings back all four rows.
    const Case cases[] = { { "12", { 12, 120 } }, { "CAL", { 12 } }, { "caliper", { 12 } },
        { "e", { 12, 3, 120 } }, { "gauge x", {} }, { "", { 12, 3, 120, 7 } } };
    for (const Case &c : cases) {
        // Ctrl+A then Delete empty the filter, so each case starts from the full list.
        QTest::keyClick(w.txtCloneFilter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.txtCloneFilter, Qt::Key_Delete);
        QTest::keyClicks(w.txtCloneFilter, QString::fromLatin1(c.typed));
        QList<long> shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->itemNoAt(row));
        EXPECT_EQ(shown, c.items) << c.typed;
    }
    // After the empty-filter case, typing caliper leaves item 12 alone in row 0 for the selection
    // below.
    QTest::keyClicks(w.txtCloneFilter, QStringLiteral("caliper"));
    SaveScreenshot(&w, QStringLiteral("wizard_clone"));
    w.lxGridItems->selectRow(0);
    EXPECT_EQ(w.txtItemDescription->toPlainText(), QStringLiteral("Digital caliper"));
    EXPECT_EQ(w.txtModelNo->text(), QStringLiteral("DC-6"));
    EXPECT_EQ(w.cboLookups[5]->currentText(), QStringLiteral("Lab"));
    EXPECT_EQ(w.cboLookups[6]->currentText(), QString()) << "Null copied as empty";
    EXPECT_EQ(w.txtActionInterval->text(), QStringLiteral("180"));
    EXPECT_EQ(w.txtMemo->toPlainText(), QStringLiteral("spare battery"));
    EXPECT_EQ(w.dtpDateDue->value(), due) << "no recomputation while cloning";
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
}

TEST(Wizard, FailedFinishWritesNothingAndKeepsWhatWasTyped)
{
    WizardSession s;
    // The WHEN clause aborts only History inserts that carry a due date.
    s.db.executeNative(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON History WHEN "
                                      "NEW.[Date Due] IS NOT NULL BEGIN SELECT RAISE(ABORT, "
                                      "'disk full'); END;"));
    frmWizard w(s.db);
    w.show();
    // The trigger makes Finish fail with 9122. The wizard stays open with its entries, and
    // ItemMaster, History and the audit trail all stay empty, so the writes stand or fall
    // together. Once the trigger is dropped, Finish adds item 1, accepts the dialog and writes two
    // History rows.
    FillRequired(w, QStringLiteral("Gauge block set"));
    ASSERT_EQ(NextTo(w, 7), 7);
    s.ui.clear();
    w.cmdNav_Click(frmWizard::Finish);
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9122 });
    EXPECT_TRUE(w.isVisible());
    // addedItem stays 0 until an item has been written.
    EXPECT_EQ(w.addedItem(), 0);
    EXPECT_EQ(w.txtItemDescription->toPlainText(), QStringLiteral("Gauge block set"));
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 0);
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM History")), 0);
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail]")), 0);
    // The cause mended, Finish adds the item.
    s.db.executeNative(QStringLiteral("DROP TRIGGER refuse"));
    w.cmdNav_Click(frmWizard::Finish);
    EXPECT_EQ(w.addedItem(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM History")), 2);
}

// Finish checks the earlier pages again. With the description blanked on page 1 after the summary,
// it shows 9116, returns to page 1 and writes nothing.
TEST(Wizard, FinishChecksAgainWhatWasChangedAfterTheSummary)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    ASSERT_EQ(NextTo(w, 7), 7);
    // Next is disabled on page 7, so asking again leaves the wizard there.
    NextTo(w, 7);
    // Six Backs from page 7 reach page 1.
    for (int i = 0; i < 6; ++i)
        w.cmdNav_Click(frmWizard::Back);
    w.txtItemDescription->setPlainText(QString());
    s.ui.clear();
    w.cmdNav_Click(frmWizard::Finish);
    EXPECT_EQ(s.ui.messageIds(), QList<long> { 9116 });
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 0);
}

TEST(Wizard, CancelWritesNothing)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w);
    ASSERT_EQ(NextTo(w, 7), 7);
    // Cancel rejects and hides the dialog, and no item is written.
    w.cmdNav_Click(frmWizard::Cancel);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 0);
}

TEST(Wizard, SummaryShowsTheEntries)
{
    WizardSession s;
    frmWizard w(s.db);
    w.show();
    FillRequired(w, QStringLiteral("Micrometer 0-25 mm"));
    w.txtRange->setText(QStringLiteral("0-25 mm"));
    ASSERT_EQ(NextTo(w, 7), 7);
    // The summary has twelve labels, each holding a field name and its value.
    ASSERT_EQ(w.lblSummary.size(), 12);
    EXPECT_EQ(w.lblSummary[0]->text(), QStringLiteral("Item: Micrometer 0-25 mm"));
    EXPECT_EQ(w.lblSummary[2]->text(), QStringLiteral("Custodian: Lab"));
    // Index 7 shows the 30 days that FillRequired set, and index 9 shows today plus 30 as a short
    // date.
    EXPECT_EQ(w.lblSummary[7]->text(), QStringLiteral("Action Interval: 30 days"));
    EXPECT_EQ(w.lblSummary[9]->text(),
        QStringLiteral("Date Due: ") + ShortDateText(s.today().addDays(30)));
    EXPECT_EQ(w.lblSummary[11]->text(), QStringLiteral("Range: 0-25 mm"));
}
