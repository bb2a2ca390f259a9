/*
 * Tests the item form page over a demo data file: showing the current item, unlocking and locking,
 * checking each box as it is left, saving with audit rows, and the questions asked along the way.
 * The fixture fills six demo items, adjusts three of them, opens PrimaryItems on Item No and
 * builds the page over it, wiring displayRequested as the main window does. Tests move with goTo
 * or unlocked, type as a user would, call validateField as leaving the box does, then read the
 * database and the message ids the session recorded. Answers are queued on the session before the
 * call that asks, in the order asked.
 */
#include "Database.h"
#include "DemoData.h"
#include "DueRule.h"
#include "ItemFormPage.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "SpellCheck.h"
#include "TestSession.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Ordinals of the page's boxes used by several tests; other boxes appear as bare numbers, and
// loops over boxes run from 1 up to kColumns.
constexpr int kDescription = 1;
constexpr int kCustodian = 5;
constexpr int kLocation = 6;
constexpr int kStatus = 8;
constexpr int kInterval = 11;
constexpr int kMemo = 13;

// A data file of demo items, shown on the page as the main window shows them: item 1 is active
// every 365 days and no standard, item 2 a standard, item 3 inactive without an interval.
struct ItemFormTest : ::testing::Test {
    // Declared before db, so db is destroyed before the session that provides its data path.
    DataFileSession session;
    Database db;
    std::unique_ptr<PrimaryItems> items;
    std::unique_ptr<ItemFormPage> page;

    void SetUp() override
    {
        db.open(session.dataPath(), session.password);
        DemoOptions options;
        options.items = 6;
        options.seed = 7;
        DemoData::fill(db, options);
        // Item 1 becomes active every 365 days with no standard type and no Part Of or Uses
        // Standard, so either link can be set on it.
        db.execute("UPDATE ItemMaster SET Status = 'Active', [Action Interval] = 365, "
                   "[Standard Type] = ?, [Part Of] = ?, [Uses Standard] = ? WHERE [Item No] = 1",
            { QVariant(), QVariant(), QVariant() });
        // Item 2 becomes a primary standard, so it is a valid target for Uses Standard.
        db.execute("UPDATE ItemMaster SET [Standard Type] = 'Primary' WHERE [Item No] = 2");
        db.execute("UPDATE ItemMaster SET Status = 'Inactive', [Action Interval] = ? "
                   "WHERE [Item No] = 3",
            { QVariant() });
        // With confirmation off, leaving a changed box saves without asking; tests that need Save
        // changes? turn it on.
        session.app->setConfirmChanges(false);
        session.app->setUserFullName(QStringLiteral("Ann Editor"));
        open();
    }
    void TearDown() override
    {
        // The page was built on *items, so it goes first.
        page.reset();
        items.reset();
    }

    void open()
    {
        // The old page is dropped before items is replaced, so it never points at a freed
        // PrimaryItems; calling open() again also reloads what the database holds.
        page.reset();
        items = std::make_unique<PrimaryItems>(db);
        ASSERT_TRUE(items->open(QStringLiteral("Item No")));
        page = std::make_unique<ItemFormPage>(db, *items);
        // The main window's refresh.
        QObject::connect(page.get(), &ItemFormPage::displayRequested, page.get(), [this] {
            // Each display request shows the current record again and restores its edit mode.
            page->showCurrentRecord();
            page->ensureEditMode();
        });
        // Lookup lists and user field names load before the first show, so combos and captions are
        // filled when the record appears.
        page->LoadLookUps();
        page->GetUDFieldNames();
        page->showCurrentRecord();
        page->resize(960, 640);
        page->show();
        // The page must be the active window for focus and key clicks to reach its boxes.
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void goTo(long itemNo)
    {
        ASSERT_TRUE(items->findItem(itemNo));
        page->showCurrentRecord();
        page->ensureEditMode();
    }
    void unlocked(long itemNo)
    {
        goTo(itemNo);
        // Edit_UnLock toggles, so it is called only on a locked page; on an unlocked one it would
        // lock and save instead.
        if (!page->isUnlocked())
            page->Edit_UnLock();
    }
    // Replaces a box's text by typing, as a user would.
    void type(int ordinal, const QString &text)
    {
        // Whatever the box kind, its text is selected and deleted before typing, so each key goes
        // through the box's own handling; an empty text leaves the box empty.
        QWidget *box = page->box(ordinal);
        box->setFocus();
        if (auto *line = page->txtFields(ordinal))
            line->selectAll();
        else if (auto *combo = page->cboLookups(ordinal))
            combo->lineEdit()->selectAll();
        else
            page->memoBox()->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    QVariant stored(const QString &column, long itemNo)
    {
        // Reads one column of one item straight from the database, past the page.
        return db.scalar(
            QStringLiteral("SELECT [%1] FROM ItemMaster WHERE [Item No] = ?").arg(column),
            { QVariant::fromValue(qint64(itemNo)) });
    }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toLongLong();
    }
    QList<long> ids() const { return session.ui.messageIds(); }
    QString lastText() const
    {
        const MessageReport *last = session.ui.lastMessage();
        return last ? last->description : QString();
    }
    bool isRed(int ordinal) const
    {
        // A failed check paints the box's base colour pure red.
        return page->box(ordinal)->palette().color(QPalette::Base) == QColor(255, 0, 0);
    }
    bool hasFocus(int ordinal) const
    {
        QWidget *focus = QApplication::focusWidget();
        QWidget *box = page->box(ordinal);
        // A combo's focus sits on its inner line edit, so a focused child of the box counts too.
        return focus && (focus == box || box->isAncestorOf(focus));
    }
};

TEST_F(ItemFormTest, ShowsTheCurrentItemWithCaptionsLimitsAndTips)
{
    goTo(1);
    EXPECT_EQ(page->lblFields0()->text(), QStringLiteral("Item No: 1"));
    EXPECT_EQ(session.app->ItemNo(), 1);
    EXPECT_EQ(page->fieldText(kDescription), stored("Description", 1).toString());
    EXPECT_EQ(page->fieldText(kStatus), QStringLiteral("Active"));
    EXPECT_EQ(page->fieldText(kInterval), QStringLiteral("365"));
    EXPECT_EQ(page->caption(kInterval)->text(), QStringLiteral("Action Interval (Days):"));
    EXPECT_EQ(page->caption(9)->text(), QStringLiteral("Agency ID:"));
    EXPECT_EQ(page->caption(29)->text(), QStringLiteral("User Field 4:"));
    EXPECT_EQ(page->txtFields(kDescription)->maxLength(), 255);
    EXPECT_EQ(page->txtFields(3)->maxLength(), 70);
    EXPECT_EQ(page->txtFields(26)->maxLength(), 100);
    // The Memo box is a plain text edit with no line edit, and Description has no combo.
    EXPECT_EQ(page->txtFields(kMemo), nullptr);
    EXPECT_NE(page->memoBox(), nullptr);
    EXPECT_EQ(page->cboLookups(kDescription), nullptr);
    EXPECT_EQ(page->cboLookups(12)->toolTip(), GetMessage(8010));
    EXPECT_EQ(page->txtFields(20)->toolTip(), GetMessage(8001));
    // The lookup lists are sorted and hold the table's values.
    QStringList statuses;
    // The Status list is read back entry by entry and must come out sorted.
    for (int i = 0; i < page->cboLookups(kStatus)->count(); ++i)
        statuses << page->cboLookups(kStatus)->itemText(i);
    EXPECT_EQ(statuses,
        QStringList({ "Active", "Inactive", "Lost", "Out for Repair", "Retired", "Scrapped" }));
    const QStringList names = page->GetUDFieldNames();
    // GetUDFieldNames returns 30 names, starting with Acquisition Cost and including the User
    // Field captions.
    EXPECT_EQ(names.size(), 30);
    EXPECT_EQ(names.first(), QStringLiteral("Acquisition Cost"));
    EXPECT_TRUE(names.contains(QStringLiteral("User Field 1")));
}

TEST_F(ItemFormTest, EditSaveAndReloadWithAnAuditRow)
{
    unlocked(1);
    const QString before = stored("Description", 1).toString();
    type(kDescription, QStringLiteral("Outside micrometer 0-25 mm"));
    // Typing marks the box and the record changed; validateField then saves and clears
    // recordChanged.
    EXPECT_TRUE(page->dataChanged(kDescription));
    EXPECT_TRUE(page->recordChanged());
    EXPECT_TRUE(page->validateField(kDescription));
    EXPECT_FALSE(page->recordChanged());
    EXPECT_EQ(stored("Description", 1).toString(), QStringLiteral("Outside micrometer 0-25 mm"));
    EXPECT_EQ(count("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit' AND "
                    "[Table Name] = 'ItemMaster' AND [Record ID] = '1' AND "
                    "[Field Name] = 'Description' AND [Old Value] = ? AND [New Value] = ?",
                  { before, QStringLiteral("Outside micrometer 0-25 mm") }),
        1);
    // Only the changed box gets an audit row, with its old and new text.
    EXPECT_EQ(count("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit'"), 1)
        << "only the changed box is recorded";
    // A date and an emptied box: the date is stored as a date, the empty box as Null.
    type(16, ShortDateText(QDate(2021, 4, 9)));
    // Box 16 is Date Acquired and box 3 Model Number; only box 3 is validated directly, and both
    // values must be stored once it is.
    type(3, QString());
    EXPECT_TRUE(page->validateField(3));
    EXPECT_EQ(stored("Date Acquired", 1).toDate(), QDate(2021, 4, 9));
    EXPECT_TRUE(stored("Model Number", 1).isNull());

    // open() rebuilds recordset and page, so the values shown after it come from storage.
    open();
    goTo(1);
    EXPECT_EQ(page->fieldText(kDescription), QStringLiteral("Outside micrometer 0-25 mm"));
    EXPECT_EQ(page->fieldText(16), ShortDateText(QDate(2021, 4, 9)));
}

TEST_F(ItemFormTest, ConfirmChangesAsksBeforeSaving)
{
    session.app->setConfirmChanges(true);
    // Both answers run on item 1: Yes stores the typed text, No keeps the stored one and shows it
    // again; either way recordChanged clears.
    for (const int answer : { int(AnsYes), int(AnsNo) }) {
        unlocked(1);
        const QString before = stored("Description", 1).toString();
        const QString typed = before + QStringLiteral(" x");
        type(kDescription, typed);
        // Recorded messages are cleared before each pass, so ids() holds only the Save changes?
        // question, id 3509.
        session.ui.clear();
        session.ui.answerMessage(answer);
        page->validateField(kDescription);
        EXPECT_EQ(ids(), QList<long>({ 3509 }));
        EXPECT_EQ(lastText(), QStringLiteral("Save changes?"));
        EXPECT_EQ(stored("Description", 1).toString(), answer == AnsYes ? typed : before);
        EXPECT_EQ(page->fieldText(kDescription), answer == AnsYes ? typed : before)
            << "No shows the record again";
        EXPECT_FALSE(page->recordChanged());
    }
}

TEST_F(ItemFormTest, TypingWhileLockedChangesNothing)
{
    goTo(1);
    ASSERT_FALSE(page->isUnlocked());
    const QString description = page->fieldText(kDescription);
    const QString custodian = page->fieldText(kCustodian);
    const QString memo = page->fieldText(kMemo);
    QTest::keyClicks(page->txtFields(kDescription), QStringLiteral("abc"));
    QTest::keyClick(page->txtFields(kDescription), Qt::Key_Backspace);
    // In a locked combo, typing and Down must not pick another list entry either.
    QTest::keyClicks(page->cboLookups(kCustodian), QStringLiteral("xyz"));
    QTest::keyClick(page->cboLookups(kCustodian), Qt::Key_Down);
    QTest::keyClicks(page->memoBox(), QStringLiteral("note"));
    EXPECT_EQ(page->fieldText(kDescription), description);
    EXPECT_EQ(page->fieldText(kCustodian), custodian);
    EXPECT_EQ(page->fieldText(kMemo), memo);
    EXPECT_FALSE(page->recordChanged());
    // No edit was started on the recordset.
    EXPECT_EQ(items->rs()->editMode(), EditMode::None);
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
}

TEST_F(ItemFormTest, ActionIntervalIsAWholeNumberUpTo1827)
{
    struct Case {
        const char *text;
        long message; // 0: passes
    };
    // 1827 is the highest accepted, 1828 and 0 give 9058, a negative 9090, a fraction or letters
    // 9105, and an empty box passes; the empty case comes last so the stored value ends Null.
    const Case cases[] = { { "1827", 0 }, { "1828", 9058 }, { "0", 9058 }, { "-5", 9090 },
        { "2.5", 9105 }, { "abc", 9105 }, { "", 0 } };
    unlocked(3); // inactive: no question about the due date
    for (const Case &c : cases) {
        session.ui.clear();
        type(kInterval, QString::fromLatin1(c.text));
        const bool passed = page->validateField(kInterval);
        EXPECT_EQ(passed, c.message == 0) << c.text;
        EXPECT_EQ(ids(), c.message ? QList<long>({ c.message }) : QList<long>()) << c.text;
        // Each refusal marks the box red and keeps the focus in it; each pass clears the red.
        EXPECT_EQ(isRed(kInterval), !passed) << c.text;
        if (!passed) {
            EXPECT_TRUE(hasFocus(kInterval)) << c.text;
        }
    }
    EXPECT_TRUE(stored("Action Interval", 3).isNull()) << "the last case emptied it";
}

TEST_F(ItemFormTest, TabbingOutOfAFailingBoxKeepsTheFocus)
{
    unlocked(3);
    type(kInterval, QStringLiteral("abc"));
    // Tab runs the same check on leaving; abc is refused with 9105 and the focus stays.
    QTest::keyClick(page->txtFields(kInterval), Qt::Key_Tab);
    EXPECT_EQ(ids(), QList<long>({ 9105 }));
    EXPECT_TRUE(hasFocus(kInterval));
    EXPECT_TRUE(isRed(kInterval));
    // Enter moves on like Tab once the box is right, and the item is saved.
    type(kInterval, QStringLiteral("180"));
    // Return now acts as Tab; 180 passes and is saved.
    QTest::keyClick(page->txtFields(kInterval), Qt::Key_Return);
    EXPECT_FALSE(hasFocus(kInterval));
    EXPECT_EQ(stored("Action Interval", 3).toInt(), 180);
    EXPECT_FALSE(isRed(kInterval));
}

TEST_F(ItemFormTest, NewIntervalOfAnActiveItemOffersToMoveTheDueDate)
{
    const QString due = QStringLiteral(
        "SELECT [Date Due] FROM History WHERE [Item No] = 1 AND [Date Done] Is Null");
    // The due date of item 1's open History row, the one with no Date Done.
    const QDate before = db.scalar(due).toDate();
    ASSERT_TRUE(before.isValid());
    unlocked(1);
    type(kInterval, QStringLiteral("30"));
    // The Yes is queued before validateField raises 3530, whose text names the new interval as the
    // message text plus " 30 days?".
    session.ui.answerMessage(AnsYes);
    EXPECT_TRUE(page->validateField(kInterval));
    ASSERT_EQ(ids().value(0), 3530);
    EXPECT_EQ(session.ui.shownOf(UiKind::Message).value(0).report.description,
        GetMessage(3530) + QStringLiteral(" 30 days?"));
    EXPECT_NE(db.scalar(due).toDate(), before);
    EXPECT_EQ(stored("Action Interval", 1).toInt(), 30);
    EXPECT_FALSE(page->lblNextDue()->text().trimmed().isEmpty());
}

TEST_F(ItemFormTest, NewIntervalAndTheDueDateItImpliesAreSavedTogetherOrNotAtAll)
{
    const QString due = QStringLiteral(
        "SELECT [Date Due] FROM History WHERE [Item No] = 1 AND [Date Done] Is Null");
    const QDate before = db.scalar(due).toDate();
    ASSERT_TRUE(before.isValid());
    session.app->setConfirmChanges(true);
    struct Case {
        int saveAnswer; // to "Save changes?"
        bool saved;
    };
    // No runs first so item 1 still holds 365 when Yes runs; each pass must store the interval,
    // move the due date and write one History Date Due audit row only together.
    for (const Case &c : { Case { AnsNo, false }, Case { AnsYes, true } }) {
        unlocked(1);
        session.ui.clear();
        type(kInterval, QStringLiteral("30"));
        // Answers are taken in the order asked: 3530 moves the due date, then 3509 decides whether
        // anything is saved.
        session.ui.answerMessage(AnsYes); // 3530: move the due date
        session.ui.answerMessage(c.saveAnswer); // 3509
        page->validateField(kInterval);
        EXPECT_EQ(ids(), QList<long>({ 3530, 3509 })) << c.saved;
        EXPECT_EQ(stored("Action Interval", 1).toInt(), c.saved ? 30 : 365) << c.saved;
        EXPECT_EQ(db.scalar(due).toDate() != before, c.saved)
            << "the due date moves only with the interval";
        // Audit rows are not cleared between passes, so the count is 0 after No and 1 after Yes.
        EXPECT_EQ(count("SELECT Count(*) FROM [Audit Trail] WHERE [Table Name] = 'History' "
                        "AND [Field Name] = 'Date Due'"),
            c.saved ? 1 : 0);
    }
}

TEST_F(ItemFormTest, LeavingABoxWhoseValueIsAsShownAsksNothing)
{
    session.app->setConfirmChanges(true);
    unlocked(1);
    const QString before = stored("Description", 1).toString();
    // Typed and typed back: the value is the one shown.
    type(kDescription, before + QStringLiteral("x"));
    // Taking the typed character back leaves the value as first shown.
    type(kDescription, before);
    session.ui.clear();
    EXPECT_TRUE(page->validateField(kDescription));
    EXPECT_TRUE(ids().isEmpty()) << "no \"Save changes?\" for an unchanged value";
    EXPECT_FALSE(page->recordChanged());
    EXPECT_EQ(count("SELECT Count(*) FROM [Audit Trail]"), 0);
}

TEST_F(ItemFormTest, PartOfAndUsesStandardNameExistingItems)
{
    struct Case {
        int ordinal;
        const char *text;
        long message;
        const char *shown;
    };
    // Box 15 is Part Of and 25 Uses Standard: both need an existing item, and Uses Standard also
    // needs a standard, so item 1 fails there and item 2 passes; each group ends with its passing
    // case, which is why both end as 2.
    const Case cases[] = {
        { 15, "99", 9091, "Item Number 99 does not exist." },
        { 15, "x", 9105, nullptr },
        { 15, "2", 0, nullptr },
        { 25, "99", 9091, "Item Number: 99 does not exist." },
        { 25, "1", 9131, "Item Number: 1 is not listed as a standard." },
        { 25, "2", 0, nullptr },
    };
    unlocked(1);
    for (const Case &c : cases) {
        session.ui.clear();
        type(c.ordinal, QString::fromLatin1(c.text));
        EXPECT_EQ(page->validateField(c.ordinal), c.message == 0) << c.ordinal << c.text;
        EXPECT_EQ(ids(), c.message ? QList<long>({ c.message }) : QList<long>()) << c.text;
        if (c.shown) {
            EXPECT_EQ(lastText(), QString::fromLatin1(c.shown));
        }
    }
    EXPECT_EQ(stored("Part Of", 1).toInt(), 2);
    EXPECT_EQ(stored("Uses Standard", 1).toInt(), 2);
}

TEST_F(ItemFormTest, DatesCostsAndTimesAreChecked)
{
    struct Case {
        int ordinal;
        QString text;
        long message;
    };
    // Box 16 is Date Acquired, 17 Acquisition Cost, 18 Action Cost and 19 Time Required; each bad
    // text has its own id, and an empty Action Cost passes and stores Null.
    const Case cases[]
        = { { 16, QStringLiteral("no date"), 9072 }, { 16, ShortDateText(QDate(2019, 12, 31)), 0 },
              { 17, QStringLiteral("12x"), 9092 }, { 17, QStringLiteral("125.50"), 0 },
              { 18, QStringLiteral("abc"), 9093 }, { 18, QString(), 0 },
              { 19, QStringLiteral("1.5.3"), 9094 }, { 19, QStringLiteral("2.5"), 0 } };
    unlocked(1);
    for (const Case &c : cases) {
        session.ui.clear();
        type(c.ordinal, c.text);
        EXPECT_EQ(page->validateField(c.ordinal), c.message == 0)
            << c.ordinal << c.text.toStdString();
        EXPECT_EQ(ids(), c.message ? QList<long>({ c.message }) : QList<long>())
            << c.text.toStdString();
        EXPECT_EQ(isRed(c.ordinal), c.message != 0);
    }
    // The last case passes and clear() ran before it, so no message is left.
    EXPECT_EQ(session.ui.lastMessage(), nullptr);
    EXPECT_EQ(stored("Date Acquired", 1).toDate(), QDate(2019, 12, 31));
    EXPECT_DOUBLE_EQ(stored("Acquisition Cost", 1).toDouble(), 125.5);
    EXPECT_TRUE(stored("Action Cost", 1).isNull());
    EXPECT_DOUBLE_EQ(stored("Time Required", 1).toDouble(), 2.5);
}

TEST_F(ItemFormTest, BecomingActiveWithoutAnIntervalSets365)
{
    unlocked(3);
    ASSERT_TRUE(page->fieldText(kInterval).isEmpty());
    // Making item 3 active with no interval is refused with 9130: the page fills in 365, marks
    // both boxes red, keeps the focus on Status and saves nothing.
    type(kStatus, QStringLiteral("Active"));
    EXPECT_FALSE(page->validateField(kStatus));
    EXPECT_EQ(ids(), QList<long>({ 9130 }));
    EXPECT_EQ(page->fieldText(kInterval), QStringLiteral("365"));
    EXPECT_TRUE(isRed(kInterval));
    EXPECT_TRUE(isRed(kStatus));
    EXPECT_TRUE(hasFocus(kStatus));
    EXPECT_EQ(stored("Status", 3).toString(), QStringLiteral("Inactive")) << "not saved yet";
    // Leaving again with the interval in place saves both and opens a due row.
    session.ui.clear();
    EXPECT_TRUE(page->validateField(kStatus));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(stored("Status", 3).toString(), QStringLiteral("Active"));
    EXPECT_EQ(stored("Action Interval", 3).toInt(), 365);
    EXPECT_EQ(count("SELECT Count(*) FROM History WHERE [Item No] = 3 AND [Date Done] Is Null"), 1);
    EXPECT_FALSE(isRed(kStatus));
}

TEST_F(ItemFormTest, RequiredLookupLeftEmptyIsRefused)
{
    unlocked(1);
    const QVariant custodian = stored("Custodian", 1);
    type(kCustodian, QString());
    // Custodian is required: emptying it gives 9117 with the column name appended, and the stored
    // value stays.
    EXPECT_FALSE(page->validateField(kCustodian));
    EXPECT_EQ(ids(), QList<long>({ 9117 }));
    EXPECT_EQ(lastText(), GetMessage(9117) + QStringLiteral(" Custodian"));
    EXPECT_TRUE(isRed(kCustodian));
    EXPECT_TRUE(hasFocus(kCustodian));
    EXPECT_EQ(stored("Custodian", 1), custodian);
    // An optional lookup may be emptied.
    session.ui.clear();
    type(kCustodian, custodian.toString());
    EXPECT_TRUE(page->validateField(kCustodian));
    // Box 12 is Category; emptying it stores Null.
    type(12, QString());
    EXPECT_TRUE(page->validateField(12));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_TRUE(stored("Category", 1).isNull());
}

TEST_F(ItemFormTest, DeclinedLookupValueIsNotWritten)
{
    unlocked(1);
    const QVariant location = stored("Location", 1);
    type(kLocation, QStringLiteral("Basement"));
    session.ui.answerMessage(AnsNo); // do not add "Basement" to the lookup table
    EXPECT_FALSE(page->validateField(kLocation));
    // Declining to add Basement gives 9125 then 9088, and the box is refused.
    EXPECT_EQ(ids(), QList<long>({ 9125, 9088 }));
    EXPECT_TRUE(isRed(kLocation));
    EXPECT_TRUE(hasFocus(kLocation));
    EXPECT_EQ(stored("Location", 1), location);
    // Saving while the box still holds the refused text (locking saves) does not carry it.
    page->Edit_UnLock();
    EXPECT_FALSE(page->isUnlocked());
    EXPECT_EQ(stored("Location", 1), location);
    EXPECT_EQ(page->fieldText(kLocation), location.toString());
    EXPECT_EQ(count("SELECT Count(*) FROM Location WHERE Location = 'Basement'"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM [Audit Trail] WHERE [Field Name] = 'Location'"), 0);
    // Unlocks again for the accepted case.
    page->Edit_UnLock();
    // Accepted, the value joins the table, the list and the item.
    session.ui.clear();
    type(kLocation, QStringLiteral("Basement"));
    session.ui.answerMessage(AnsYes);
    EXPECT_TRUE(page->validateField(kLocation));
    EXPECT_EQ(ids(), QList<long>({ 9125 }));
    EXPECT_EQ(stored("Location", 1).toString(), QStringLiteral("Basement"));
    EXPECT_GE(page->cboLookups(kLocation)->findText(QStringLiteral("Basement")), 0);
}

TEST_F(ItemFormTest, BeforeAMoveOnlyValuesMissingFromTheirListsAreOffered)
{
    unlocked(1);
    // Values already in their lists (in any case) ask nothing.
    page->cboLookups(kCustodian)->setEditText(page->cboLookups(kCustodian)->itemText(0).toUpper());
    // The first list entry in capitals still counts as in the list.
    page->passLookupsToTables();
    EXPECT_TRUE(ids().isEmpty());
    // A typed value the table lacks is offered; accepted, it joins the table and the list.
    page->cboLookups(kLocation)->setEditText(QStringLiteral("Annex"));
    session.ui.answerMessage(AnsYes);
    page->passLookupsToTables();
    EXPECT_EQ(ids(), QList<long>({ 9125 }));
    EXPECT_EQ(count("SELECT Count(*) FROM Location WHERE Location = 'Annex'"), 1);
    EXPECT_GE(page->cboLookups(kLocation)->findText(QStringLiteral("Annex")), 0);
    session.ui.clear();
    // After Yes, a second pass finds Annex in its list and asks nothing.
    page->passLookupsToTables();
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(ItemFormTest, LookupBoxesRefuseTheApostropheAndMarkLongTexts)
{
    unlocked(1);
    // Box 2 is Manufacturer; the apostrophe is dropped as it is typed and 9129 is shown.
    type(2, QStringLiteral("O'Brien"));
    EXPECT_EQ(page->fieldText(2), QStringLiteral("OBrien"));
    EXPECT_EQ(ids(), QList<long>({ 9129 }));
    EXPECT_EQ(lastText(), QStringLiteral("The apostrophe is an illegal character!"));
    // Manufacturer takes 20 characters.
    session.ui.clear();
    // "Twenty characters ok" is exactly 20 characters, the limit, so it is accepted unmarked; one
    // more character gives 9067 with the limit in the text and turns the box red, and Backspace
    // clears the red.
    type(2, QStringLiteral("Twenty characters ok"));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_FALSE(isRed(2));
    QTest::keyClicks(page->cboLookups(2), QStringLiteral("!"));
    EXPECT_EQ(ids(), QList<long>({ 9067 }));
    EXPECT_EQ(lastText(), GetMessage(9067) + QStringLiteral(" 20 characters."));
    EXPECT_TRUE(isRed(2));
    QTest::keyClick(page->cboLookups(2), Qt::Key_Backspace);
    EXPECT_FALSE(isRed(2));
}

TEST_F(ItemFormTest, EditUnLockTogglesAndOffersAPendingChange)
{
    goTo(1);
    // Four toggles follow (unlock, lock with No, unlock, lock with Yes), so four state signals,
    // starting true then false.
    QSignalSpy states(page.get(), &ItemFormPage::editStateChanged);
    EXPECT_EQ(page->editCaption(), QStringLiteral("E&dit"));
    EXPECT_TRUE(page->txtFields(kDescription)->isReadOnly());
    page->Edit_UnLock();
    EXPECT_TRUE(page->isUnlocked());
    EXPECT_EQ(page->editCaption(), QStringLiteral("&Lock"));
    EXPECT_EQ(items->rs()->editMode(), EditMode::Edit);
    // Unlocking makes every line box and combo text writable.
    for (int ordinal = 1; ordinal < ItemFormPage::kColumns; ++ordinal) {
        if (auto *line = page->txtFields(ordinal)) {
            EXPECT_FALSE(line->isReadOnly()) << ordinal;
        }
        if (auto *combo = page->cboLookups(ordinal)) {
            EXPECT_FALSE(combo->lineEdit()->isReadOnly()) << ordinal;
        }
    }
    EXPECT_FALSE(page->memoBox()->isReadOnly());

    // Locking with a change pending: "Save changes?"; No drops the change.
    session.app->setConfirmChanges(true);
    const QString before = stored("Description", 1).toString();
    type(kDescription, QStringLiteral("Not kept"));
    session.ui.answerMessage(AnsNo);
    // With Save changes? answered No, locking drops the typed text, ends the recordset edit and
    // makes the boxes read-only again.
    page->Edit_UnLock();
    EXPECT_EQ(ids(), QList<long>({ 3509 }));
    EXPECT_FALSE(page->isUnlocked());
    EXPECT_EQ(page->editCaption(), QStringLiteral("E&dit"));
    EXPECT_EQ(stored("Description", 1).toString(), before);
    EXPECT_EQ(page->fieldText(kDescription), before);
    EXPECT_EQ(items->rs()->editMode(), EditMode::None);
    EXPECT_TRUE(page->txtFields(kDescription)->isReadOnly());
    EXPECT_TRUE(page->memoBox()->isReadOnly());
    EXPECT_TRUE(page->cboLookups(kStatus)->lineEdit()->isReadOnly());
    // Yes saves it.
    session.ui.clear();
    page->Edit_UnLock();
    type(kDescription, QStringLiteral("Kept"));
    session.ui.answerMessage(AnsYes);
    page->Edit_UnLock();
    EXPECT_EQ(ids(), QList<long>({ 3509 }));
    EXPECT_EQ(stored("Description", 1).toString(), QStringLiteral("Kept"));
    ASSERT_EQ(states.size(), 4);
    EXPECT_EQ(states.at(0).at(0).toBool(), true);
    EXPECT_EQ(states.at(1).at(0).toBool(), false);
}

TEST_F(ItemFormTest, MemoTakesSeveralLines)
{
    unlocked(1);
    type(kMemo, QStringLiteral("first line"));
    // Return inside the memo adds a line break instead of leaving the box.
    QTest::keyClick(page->memoBox(), Qt::Key_Return);
    QTest::keyClicks(page->memoBox(), QStringLiteral("second line"));
    EXPECT_TRUE(hasFocus(kMemo));
    EXPECT_TRUE(page->validateField(kMemo));
    EXPECT_EQ(stored("Memo", 1).toString(), QStringLiteral("first line\nsecond line"));
}

TEST_F(ItemFormTest, SpellingSkipsTheBoxesOfCodesAndNumbers)
{
    unlocked(1);
    const struct {
        int ordinal;
        bool checked;
    } cases[] = {
        { 1, true }, // description
        { 3, false }, // model number
        { 9, false }, // agency id
        { 10, false }, // asset number
        { 14, false }, // serial number
        { 20, false }, // alternate id
    };
    for (const auto &c : cases) {
        QWidget *box = page->box(c.ordinal);
        ASSERT_NE(box, nullptr) << c.ordinal;
        // The same text with a code and a misspelling goes into each line box, so only the box
        // decides whether it is checked; of these, only Description is.
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(QStringLiteral("KE-7295 Teh"));
        EXPECT_EQ(SpellCheckableBoxes(page.get()).contains(box), c.checked) << c.ordinal;
    }
}

TEST_F(ItemFormTest, EmptyItemTableShowsEmptyBoxes)
{
    // History rows go first, then the items, leaving no record to show.
    db.execute("DELETE FROM History");
    db.execute("DELETE FROM ItemMaster");
    open();
    EXPECT_EQ(page->lblFields0()->text(), QStringLiteral("Item No: "));
    for (int ordinal = 1; ordinal < ItemFormPage::kColumns; ++ordinal)
        EXPECT_TRUE(page->fieldText(ordinal).isEmpty()) << ordinal;
    // With no current item, unlocking, typing, validating, updating, passing lookups and locking
    // all go through without a message and without adding an item.
    page->Edit_UnLock();
    type(kDescription, QStringLiteral("nowhere to go"));
    EXPECT_TRUE(page->validateField(kDescription));
    page->cmdUpDate_Click();
    page->passLookupsToTables();
    page->Edit_UnLock();
    EXPECT_FALSE(page->isUnlocked());
    EXPECT_EQ(count("SELECT Count(*) FROM ItemMaster"), 0);
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
}

} // namespace
