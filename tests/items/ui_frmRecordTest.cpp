/*
 * Drives the window that records an action on item 7 through its three modes, chosen by the tag
 * "Record", "Out" or "In", against a fixture holding one finished and one open history row. Each
 * test builds a RecordWindow and calls Form_Activate first; in the refusal cases shown it returns
 * false and leaves the dialog Rejected when the history rows do not fit the mode. The tests then
 * set widgets found by object name and press OK through cmdOK_Click. Results are read back from
 * the History table, the fixture's list of shown message numbers, the audit rows and the refresh
 * callback count.
 */
#include "Screenshot.h"
#include "DatePicker.h"
#include "DueRule.h"
#include "ItemsFixture.h"
#include "frmRecord.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Bundles a frmRecord with the fixture it writes to, and counts refresh requests: stored changes
// here give 1 and refusals leave 0.
struct RecordWindow {
    ItemsFixture &f;
    // Declared after f, so it is built after the reference is bound. The "30" matches the 30-day
    // step between Date Done and the next Date Due seen below. "Acme Labs" is the agency
    // preselected in Out mode.
    frmRecord window;
    int refreshed = 0;

    RecordWindow(ItemsFixture &fixture, const QString &tag)
        : f(fixture)
        , window(fixture.db,
              { QStringLiteral("Torque wrench 7"), QStringLiteral("30"),
                  QStringLiteral("Acme Labs") })
    {
        // The item number is set on the application before the tag is set and before Form_Activate
        // is called.
        f.app->setItemNo(7);
        window.setTag(tag);
        // The lambda captures this, so the RecordWindow must outlive any OK press.
        window.setRefresh([this] { ++refreshed; });
    }
    template <typename T> T *get(const char *name)
    {
        // Looks the child up by objectName. The result is null when no child matches or the type
        // differs, so a renamed widget shows up as a null dereference rather than as a failed
        // assertion.
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    // Checks the radio button in code rather than through a mouse click.
    void click(const char *name) { get<QRadioButton>(name)->setChecked(true); }
    void type(const char *name, const QString &text)
    {
        auto *box = get<QLineEdit>(name);
        box->setText(text);
        // setText does not emit textEdited, so the signal is raised by hand for handlers that
        // listen only to user edits.
        emit box->textEdited(text);
    }
    void shot(const QString &name)
    {
        // The window is shown first so that the capture has a laid-out, painted window.
        window.show();
        SaveScreenshot(&window, name);
    }
};

// A non-null out date marks the open row due 20 March as already sent out, and which modes
// Form_Activate accepts depends on it.
void itemWithOpenRow(ItemsFixture &f, const QDate &out = {})
{
    f.agency(QStringLiteral("Acme Labs"));
    f.agency(QStringLiteral("Best Cal"));
    f.item(7);
    f.row(7, QDate(2026, 1, 5), QDate(2026, 1, 5));
    f.row(7, QDate(2026, 3, 20), {}, out);
}
} // namespace

TEST(frmRecord, RecordModeRecordsAndSchedules)
{
    ItemsFixture f;
    itemWithOpenRow(f);
    RecordWindow w(f, QStringLiteral("Record"));
    // ASSERT stops the test here, because every later check needs the widgets set up for the mode.
    ASSERT_TRUE(w.window.Form_Activate());
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Record Action, Item: 7"));
    EXPECT_TRUE(w.get<DatePicker>("dtpDateDone")->isEnabled());
    // In Record mode the done date and pass options are editable; the sent date and the agency
    // list belong to Out mode.
    EXPECT_FALSE(w.get<DatePicker>("dtpDateSent")->isEnabled());
    EXPECT_TRUE(w.get<DatePicker>("dtpDateBack")->isHidden());
    EXPECT_FALSE(w.get<QListWidget>("lstContractAgencies")->isEnabled());
    EXPECT_TRUE(w.get<QRadioButton>("optPass_0")->isEnabled());
    EXPECT_EQ(w.get<DatePicker>("dtpDateDone")->value(), ItemsFixture::today());
    w.click("optPass_0");
    w.click("optUnscheduled_1");
    w.type("txtTimeRequired", QStringLiteral("1.5"));
    w.shot(QStringLiteral("frmRecord_Record"));
    w.window.cmdOK_Click();
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    EXPECT_EQ(w.refreshed, 1);
    // The finished action adds one row, the next open one, so item 7 goes from 2 history rows to
    // 3.
    EXPECT_EQ(f.historyRows(7), 3);
    // The new open row is due 30 days after the done date, the interval given to the window.
    EXPECT_EQ(
        f.db.scalar(QStringLiteral("SELECT [Date Due] FROM History WHERE [Date Done] Is Null"))
            .toDate(),
        QDate(2026, 4, 17));
    // The "1.5" typed into txtTimeRequired is stored as Actual Time on the row done today.
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Actual Time] FROM History WHERE [Date Done] = ?"),
                      { ItemsFixture::today() })
                  .toDouble(),
        1.5);
}

TEST(frmRecord, RefusalsKeepTheWindowOpenAndWriteNothing)
{
    ItemsFixture f;
    // With a minimum of 10, the 9-character "too short" is refused below, and the 19-character
    // text gets past that check.
    f.app->setMinPFCommentLength(10);
    itemWithOpenRow(f);
    RecordWindow w(f, QStringLiteral("Record"));
    ASSERT_TRUE(w.window.Form_Activate());
    // Each refusal must show exactly the one given message, call no refresh and leave the two
    // seeded rows. ui.clear first empties the message list so only this press counts.
    const auto refusedWith = [&](long id) {
        f.ui.clear();
        w.window.cmdOK_Click();
        EXPECT_EQ(f.ui.messageIds(), QList<long> { id });
        EXPECT_EQ(w.refreshed, 0);
        EXPECT_EQ(f.historyRows(7), 2);
    };
    // With nothing chosen yet, OK is refused with 9068.
    refusedWith(9068);
    // Each later step changes one entry, so OK gets past the previous refusal and stops at the
    // next: 9069, 9071, 9072, 9073, 9075.
    w.click("optPass_1");
    w.get<QPlainTextEdit>("txtComment")->setPlainText(QStringLiteral("too short"));
    refusedWith(9069);
    w.get<QPlainTextEdit>("txtComment")->setPlainText(QStringLiteral("Zero drifted by 4 %"));
    refusedWith(9071);
    w.click("optUnscheduled_0");
    w.get<DatePicker>("dtpDateDone")->setValue(QDate());
    refusedWith(9072);
    // A done date one day after today is refused with its own number, as is the null date before
    // it.
    w.get<DatePicker>("dtpDateDone")->setValue(ItemsFixture::today().addDays(1));
    refusedWith(9073);
    w.get<DatePicker>("dtpDateDone")->setValue(ItemsFixture::today());
    w.type("txtCost", QStringLiteral("abc"));
    refusedWith(9075);
    // The cost message quotes the typed text back.
    EXPECT_EQ(
        f.ui.lastMessage()->description, QStringLiteral("abc is not a currency (monetary) value."));
    // Emptying the cost lets the press through, and the row is stored with Pass "No" from
    // optPass_1.
    w.type("txtCost", QString());
    w.window.cmdOK_Click();
    EXPECT_EQ(f.historyRows(7), 3);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Pass] FROM History WHERE [Date Done] = ?"),
                      { ItemsFixture::today() })
                  .toString(),
        QStringLiteral("No"));
}

TEST(frmRecord, CountRefusalClosesAtOnce)
{
    struct Case {
        const char *tag;
        bool out;
        long message;
    };
    // Each case uses a fresh fixture. Record and Out are refused when the open row already went
    // out on 1 March, and In is refused when it did not.
    for (const Case &c :
        QList<Case> { { "Record", true, 9062 }, { "Out", true, 9064 }, { "In", false, 9065 } }) {
        ItemsFixture f;
        itemWithOpenRow(f, c.out ? QDate(2026, 3, 1) : QDate());
        RecordWindow w(f, QString::fromLatin1(c.tag));
        EXPECT_FALSE(w.window.Form_Activate()) << c.tag;
        EXPECT_EQ(f.ui.messageIds(), QList<long> { c.message }) << c.tag;
        // A refused Form_Activate leaves the dialog Rejected.
        EXPECT_EQ(w.window.result(), int(QDialog::Rejected));
    }
}

TEST(frmRecord, TwoOpenRowsAreRefused)
{
    ItemsFixture f;
    itemWithOpenRow(f);
    // Adds a second row with no done date, so item 7 has two open rows.
    f.row(7, QDate(2026, 4, 20));
    RecordWindow w(f, QStringLiteral("Record"));
    EXPECT_FALSE(w.window.Form_Activate());
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9063 });
    // Activation refuses with 9063 and the count stays 3, so it neither adds nor removes rows.
    EXPECT_EQ(f.historyRows(7), 3);
}

// The road of one item: recorded as done, sent out, got back.
TEST(frmRecord, RecordSendOutGetBack)
{
    ItemsFixture f;
    itemWithOpenRow(f);
    {
        RecordWindow w(f, QStringLiteral("Record"));
        ASSERT_TRUE(w.window.Form_Activate());
        w.get<DatePicker>("dtpDateDone")->setValue(QDate(2026, 3, 15));
        w.click("optPass_0");
        w.click("optUnscheduled_1");
        w.window.cmdOK_Click();
    }
    // The clock fixes the Date Out that Out mode stores (10 April, read back below), and the later
    // setting gives In mode's Date Back of 20 April.
    Clock::set(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
    {
        RecordWindow w(f, QStringLiteral("Out"));
        ASSERT_TRUE(w.window.Form_Activate());
        EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Send Out Item No: 7"));
        // The agency passed to the window constructor is preselected; row 1 below is "Best Cal",
        // the value later stored.
        EXPECT_EQ(w.get<QListWidget>("lstContractAgencies")->currentItem()->text(),
            QStringLiteral("Acme Labs"));
        // In Out mode the pass options and the cost box are disabled.
        EXPECT_FALSE(w.get<QRadioButton>("optPass_0")->isEnabled());
        EXPECT_FALSE(w.get<QLineEdit>("txtCost")->isEnabled());
        w.get<QListWidget>("lstContractAgencies")->setCurrentRow(1);
        w.shot(QStringLiteral("frmRecord_Out"));
        w.window.cmdOK_Click();
        EXPECT_EQ(w.refreshed, 1);
    }
    Clock::set(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    {
        RecordWindow w(f, QStringLiteral("In"));
        ASSERT_TRUE(w.window.Form_Activate());
        EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Received Item No: 7"));
        EXPECT_TRUE(w.get<DatePicker>("dtpDateSent")->isHidden());
        EXPECT_FALSE(w.get<DatePicker>("dtpDateBack")->isHidden());
        // The done date, 18 April, is after the 10 April out date and before the 20 April back
        // date taken from the clock, and is accepted.
        w.get<DatePicker>("dtpDateDone")->setValue(QDate(2026, 4, 18));
        w.click("optPass_0");
        w.click("optUnscheduled_1");
        w.type("txtCertificateNumber", QStringLiteral("BC-2291"));
        w.shot(QStringLiteral("frmRecord_In"));
        w.window.cmdOK_Click();
    }
    // None of the three windows showed a message.
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    auto rs = f.db.openRecordset(
        QStringLiteral("SELECT * FROM History WHERE [Item No] = 7 ORDER BY ID"),
        RecordsetType::Snapshot);
    // The two seeded rows, one added by Record and one by In; Out only edits the open row.
    ASSERT_EQ(rs->recordCount(), 4);
    rs->move(2); // the row recorded on 15 March was due again 14 April; it went out and came back
    EXPECT_EQ(rs->value(QStringLiteral("Date Due")).toDate(), QDate(2026, 4, 14));
    EXPECT_EQ(rs->value(QStringLiteral("Date Out")).toDate(), QDate(2026, 4, 10));
    EXPECT_EQ(rs->value(QStringLiteral("Contract Agency")).toString(), QStringLiteral("Best Cal"));
    EXPECT_EQ(rs->value(QStringLiteral("Date Back")).toDate(), QDate(2026, 4, 20));
    EXPECT_EQ(rs->value(QStringLiteral("Date Done")).toDate(), QDate(2026, 4, 18));
    EXPECT_EQ(rs->value(QStringLiteral("Certificate No")).toString(), QStringLiteral("BC-2291"));
    rs->moveNext();
    // The row added by In is due 18 April + 30 days = 18 May and is still open.
    EXPECT_EQ(rs->value(QStringLiteral("Date Due")).toDate(), QDate(2026, 5, 18));
    EXPECT_TRUE(rs->value(QStringLiteral("Date Done")).isNull());
    const QStringList audit = f.audit();
    // Two Add lines come from the two added rows. Each edit line carries the field name, an empty
    // middle part and the new value.
    EXPECT_EQ(audit.filter(QStringLiteral("Add|")).size(), 2);
    EXPECT_TRUE(audit.contains(QStringLiteral("Edit|Contract Agency||Best Cal")));
    EXPECT_TRUE(
        audit.contains(QStringLiteral("Edit|Date Back||") + ShortDateText(QDate(2026, 4, 20))));
    EXPECT_TRUE(audit.contains(QStringLiteral("Edit|Certificate No||BC-2291")));
}

TEST(frmRecord, GetBackRefusesDatesBeforeTheItemWasSentAndKeepsTheEntries)
{
    ItemsFixture f;
    // The open row went out on 10 March, the date both refusal messages quote.
    itemWithOpenRow(f, QDate(2026, 3, 10));
    RecordWindow w(f, QStringLiteral("In"));
    ASSERT_TRUE(w.window.Form_Activate());
    w.click("optPass_0");
    w.click("optUnscheduled_1");
    w.type("txtCertificateNumber", QStringLiteral("BC-2291"));
    w.type("txtCost", QStringLiteral("85.00"));
    w.get<QPlainTextEdit>("txtComment")->setPlainText(QStringLiteral("Adjusted zero"));
    struct Case {
        QDate done;
        QDate back;
        long id;
        const char *focus;
    };
    // A done date of 9 March, before the out date, draws 9136; a back date of 9 March draws 9137.
    const Case cases[] = {
        { QDate(2026, 3, 9), QDate(2026, 3, 12), 9136, "dtpDateDone" },
        { QDate(2026, 3, 11), QDate(2026, 3, 9), 9137, "dtpDateBack" },
    };
    for (const Case &c : cases) {
        f.ui.clear();
        w.get<DatePicker>("dtpDateDone")->setValue(c.done);
        w.get<DatePicker>("dtpDateBack")->setValue(c.back);
        w.window.cmdOK_Click();
        ASSERT_EQ(f.ui.messageIds(), QList<long> { c.id });
        // Each message ends with a space, the out date in short form and a full stop.
        EXPECT_TRUE(f.ui.lastMessage()->description.endsWith(
            QLatin1Char(' ') + ShortDateText(QDate(2026, 3, 10)) + QLatin1Char('.')));
        EXPECT_EQ(w.refreshed, 0);
        EXPECT_EQ(f.historyRows(7), 2);
        // The row that is out still has no Date Done, so a refusal writes nothing to it.
        EXPECT_TRUE(f.db.scalar(QStringLiteral("SELECT [Date Done] FROM History WHERE "
                                               "[Date Out] Is Not Null"))
                        .isNull());
        // Nothing typed is lost.
        EXPECT_EQ(w.get<QLineEdit>("txtCertificateNumber")->text(), QStringLiteral("BC-2291"));
        EXPECT_EQ(w.get<QLineEdit>("txtCost")->text(), QStringLiteral("85.00"));
        EXPECT_EQ(
            w.get<QPlainTextEdit>("txtComment")->toPlainText(), QStringLiteral("Adjusted zero"));
        EXPECT_TRUE(w.get<QRadioButton>("optPass_0")->isChecked());
        EXPECT_EQ(w.get<DatePicker>("dtpDateDone")->value(), c.done);
    }
    // Done on the out date itself and back two days later is accepted, so only dates strictly
    // before the out date are refused.
    w.get<DatePicker>("dtpDateDone")->setValue(QDate(2026, 3, 10));
    w.get<DatePicker>("dtpDateBack")->setValue(QDate(2026, 3, 12));
    f.ui.clear();
    w.window.cmdOK_Click();
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    EXPECT_EQ(w.refreshed, 1);
    // The certificate number typed before the two refusals is the one stored.
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Certificate No] FROM History WHERE [Date Done] "
                                         "= ?"),
                      { QDate(2026, 3, 10) })
                  .toString(),
        QStringLiteral("BC-2291"));
}

TEST(frmRecord, OptionsRestWhileACalendarIsDroppedDown)
{
    for (const char *tag : { "Record", "Out" }) {
        ItemsFixture f;
        itemWithOpenRow(f);
        RecordWindow w(f, QString::fromLatin1(tag));
        ASSERT_TRUE(w.window.Form_Activate());
        // Out mode's calendar is the sent date; Record mode's is the done date.
        auto *picker = w.get<DatePicker>(
            QLatin1String(tag) == QLatin1String("Out") ? "dtpDateSent" : "dtpDateDone");
        // While a calendar is dropped down, the pass option is disabled in both modes.
        emit picker->dropDownChanged(true);
        EXPECT_FALSE(w.get<QRadioButton>("optPass_0")->isEnabled()) << tag;
        emit picker->dropDownChanged(false);
        // After the calendar closes, the options come back only in Record mode; in Out mode they
        // stay disabled, as they were before.
        EXPECT_EQ(w.get<QRadioButton>("optUnscheduled_1")->isEnabled(),
            QLatin1String(tag) == QLatin1String("Record"))
            << tag;
    }
}

// Tab leaves the comment box for the next box; it never types a tab into the comment.
TEST(frmRecord, TabLeavesTheCommentBox)
{
    ItemsFixture f;
    itemWithOpenRow(f);
    RecordWindow w(f, QStringLiteral("Record"));
    // Focus and real key events need a shown, active window. qWaitFor polls for up to 2000 ms.
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    auto *comment = w.get<QPlainTextEdit>("txtComment");
    comment->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return comment->hasFocus(); }, 2000));
    QTest::keyClicks(comment, QStringLiteral("Zero drifted"));
    // After Tab the text is unchanged and the focus has moved away.
    QTest::keyClick(comment, Qt::Key_Tab);
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("Zero drifted"));
    EXPECT_FALSE(comment->hasFocus());
}
