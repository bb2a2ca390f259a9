/*
 * Runs eighteen data-changing steps, one per window or command, and checks that a change whose
 * audit row cannot be written is not stored while the refusal number reaches the user. Each run
 * gets a fresh data file seeded by AuditFailure. Each case runs once with the audit table working
 * and once after breakAudit installs a trigger that aborts every insert into it. A per-case count
 * query, 0 before the change and 1 after it, tells whether anything was stored. Dialog answers are
 * queued on the session's UI before the step that asks for them, so the windows run without a
 * person.
 */
#include "AuditTrailModel.h"
#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DatePicker.h"
#include "HistoryModel.h"
#include "HistoryPage.h"
#include "ItemFormPage.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "PrimaryItems.h"
#include "TestSession.h"
#include "frmAuditTrail.h"
#include "frmContractAgencyMFG.h"
#include "frmHolidayList.h"
#include "frmLookups.h"
#include "frmRecord.h"
#include "frmUsers.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Every window that changes data, with the audit trail refusing every row: nothing of the
// change may be stored, and the window tells the user. Each case also runs with a working
// audit trail, where the same steps do store the change, so that a case cannot pass by
// changing nothing at all.

namespace
{

// The clock's fixed date; the record-action query looks for it as Date Done, the window's default.
const QDate kToday(2026, 3, 18);
constexpr long kRefused = 3426; // the number the broken audit table answers

struct AuditFailure : DataFileSession {
    Database db;

    // Opens the session's data file with its password before anything is seeded.
    AuditFailure()
    {
        db.open(dataPath(), password);
        app->setUserName(QStringLiteral("Administrator"));
        app->setUserFullName(QStringLiteral("Administrator"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
        // With confirmations off, save steps do not ask questions that the cases have queued no
        // answer for.
        app->setConfirmChanges(false);
        // The clock is fixed before seeding and is reset by the destructor, so later tests see the
        // real clock.
        Clock::set(QDateTime(kToday, QTime(10, 0)));
        seed();
    }
    ~AuditFailure() { Clock::reset(); }

    void seed()
    {
        // Seeds what the count queries start from: 3 locations, 2 agencies, items 7 and 9, two
        // history rows of item 7 and one holiday.
        for (const char *sql : {
                 "INSERT INTO Location (Location) VALUES ('Lab'), ('Shop'), ('Store')",
                 "INSERT INTO [Contract Agency] ([Contract Agency]) VALUES ('ACME'), ('BETA')",
                 "INSERT INTO ItemMaster ([Item No], Description, Status, [Action Interval], "
                 "Location) VALUES (7, 'Torque wrench', 'Active', 30, 'Lab')",
                 "INSERT INTO ItemMaster ([Item No], Description, Status, [Action Interval]) "
                 "VALUES (9, 'Gauge block', 'Active', 30)",
                 "INSERT INTO History ([Item No], [Date Due], [Date Done]) "
                 "VALUES (7, #1/5/2026#, #1/5/2026#)",
                 "INSERT INTO History ([Item No], [Date Due]) VALUES (7, #3/20/2026#)",
                 "INSERT INTO Holiday (Holiday, [Date]) VALUES ('Labour day', #5/1/2026#)",
             })
            db.execute(QString::fromLatin1(sql));
        // The password is stored hashed, as the user window expects to find it.
        db.execute(QStringLiteral("INSERT INTO UserList (UserName, Password, FullName, "
                                  "SecurityLevel) VALUES (?, ?, ?, ?)"),
            { QStringLiteral("jdoe"), PasswordHash::hash(QStringLiteral("doe12")),
                QStringLiteral("John Doe"), QStringLiteral("Power User") });
        // Item 9 deleted with its audit rows, for the undelete.
        AuditedChange change(db, QStringLiteral("ItemMaster"), QStringLiteral("9"));
        // Called before the row is deleted. commit then writes the audit rows that the undelete
        // case later selects.
        change.deletingItem(9);
        db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] = 9"));
        change.commit();
    }
    void breakAudit()
    {
        // executeNative passes SQLite trigger syntax straight to the engine. RAISE(ABORT) fails
        // each insert into "Audit Trail" with a text that starts with kRefused. The trigger is
        // added only after seeding, so the seed's own audit rows exist.
        db.executeNative(QStringLiteral("CREATE TRIGGER audit_refused BEFORE INSERT ON "
                                        "\"Audit Trail\" BEGIN SELECT RAISE(ABORT, '%1 audit "
                                        "refused'); END;")
                             .arg(kRefused));
    }
    qint64 count(const QString &sql) { return db.scalar(sql).toLongLong(); }
};

// For a line edit, selectAll followed by Delete empties the box. keyClicks then sends real key
// events, so the window's edit handlers run as they do for typing.
void typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void selectValue(QListWidget *list, const QString &value)
{
    // value(0) gives null when nothing matches, which leaves the list with no current item instead
    // of crashing.
    list->setCurrentItem(list->findItems(value, Qt::MatchExactly).value(0));
}

// ---- the windows

void formViewEdit(AuditFailure &f)
{
    PrimaryItems items(f.db);
    // Items are opened ordered by Item No, and findItem must find item 7 before showCurrentRecord
    // is called.
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    ItemFormPage page(f.db, items);
    page.LoadLookUps();
    page.GetUDFieldNames();
    ASSERT_TRUE(items.findItem(7));
    page.showCurrentRecord();
    page.show();
    // Typing through typeInto needs the page to be the active window.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.Edit_UnLock();
    typeInto(page.box(1), QStringLiteral("Changed"));
    // validateField on box 1 is the step this case relies on to store the text; its query checks
    // Description = 'Changed'.
    page.validateField(1);
}

void gridEdit(AuditFailure &f)
{
    PrimaryItems items(f.db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    ItemsGridPage page(f.db, items);
    page.show();
    page.GetItems();
    // The model is read only after show and GetItems, and the cell is located by item number and
    // column name.
    ItemsGridModel &model = *page.model();
    model.setData(model.index(model.rowOfItem(7), model.column(QStringLiteral("Description"))),
        QStringLiteral("Changed"));
}

struct HistoryWindow {
    HistoryPage page;
    // Bound in the initializer after page is built, because page is declared first.
    HistoryModel &model;
    explicit HistoryWindow(Database &db)
        : page(db)
        , model(*page.model())
    {
        page.GetHistory(7, QStringLiteral("Active"));
    }
};

void historyEdit(AuditFailure &f)
{
    HistoryWindow w(f.db);
    // Row 0 of item 7's history gets a new Certificate No.
    w.model.setData(w.model.index(0, w.model.column(QStringLiteral("Certificate No"))),
        QStringLiteral("Changed"));
}

void historyDelete(AuditFailure &f)
{
    HistoryWindow w(f.db);
    // DeleteCurrentRow acts on the selected row, so row 0 is made current first.
    w.page.grid()->setCurrentIndex(w.model.index(0, 0));
    f.ui.answerMessage(AnsYes); // 3507
    w.page.DeleteCurrentRow(7);
}

void holidayAdd(AuditFailure &f)
{
    frmHolidayList w(f.db);
    // Add, then Update with the name typed into txtFields.
    w.cmdAdd_Click();
    w.findChild<QLineEdit *>(QStringLiteral("txtFields"))->setText(QStringLiteral("Changed"));
    w.cmdUpdate_Click();
}

void holidayRename(AuditFailure &f)
{
    frmHolidayList w(f.db);
    // Edit acts on the only seeded holiday.
    w.cmdEdit_Click();
    w.findChild<QLineEdit *>(QStringLiteral("txtFields"))->setText(QStringLiteral("Changed"));
    w.cmdUpdate_Click();
}

void holidayDelete(AuditFailure &f)
{
    frmHolidayList w(f.db);
    // Deletes the only holiday, so 1 - Count(*) goes from 0 to 1.
    w.cmdDelete_Click();
}

void agencyAdd(AuditFailure &f)
{
    // "Add" mode with an empty key; field 0 is the one whose typed value the query looks for.
    frmContractAgencyMFG w(f.db, QStringLiteral("Contract Agency"), QStringLiteral("Add"), {});
    w.show();
    typeInto(w.txtFields(0), QStringLiteral("Changed"));
    QTest::mouseClick(w.cmdUpdate(), Qt::LeftButton);
}

void agencyEdit(AuditFailure &f)
{
    frmContractAgencyMFG w(
        f.db, QStringLiteral("Contract Agency"), QStringLiteral("Edit"), QStringLiteral("ACME"));
    w.show();
    // Field 1 is matched by the query on [Agency Name].
    typeInto(w.txtFields(1), QStringLiteral("Changed"));
    QTest::mouseClick(w.cmdUpdate(), Qt::LeftButton);
}

void agencyDelete(AuditFailure &f)
{
    frmContractAgencyMFG w(
        f.db, QStringLiteral("Contract Agency"), QStringLiteral("View"), QStringLiteral("BETA"));
    w.show();
    f.ui.answerMessage(AnsYes); // 853
    QTest::mouseClick(w.cmdDelete(), Qt::LeftButton);
}

void typePasswords(frmUsers &w, const QString &password)
{
    // Every password box gets the same text; insert replaces the selection, so earlier text is
    // gone.
    for (QLineEdit *box : w.txtPassword) {
        box->setFocus();
        box->selectAll();
        box->insert(password);
    }
}

void userAdd(AuditFailure &f)
{
    frmUsers w(f.db);
    w.show();
    // The answer to the input prompt is the user name that the case's query looks for.
    f.ui.answerInput(QStringLiteral("changed"));
    w.cmdAdd->click();
    w.txtFullName->setText(QStringLiteral("Changed"));
    typePasswords(w, QStringLiteral("Smith#99"));
    w.cmdUpdate->click();
}

void userChange(AuditFailure &f)
{
    frmUsers w(f.db);
    w.show();
    selectValue(w.lstUsers, QStringLiteral("jdoe"));
    // Selecting jdoe loads that user, and only the full name changes.
    w.txtFullName->setText(QStringLiteral("Changed"));
    w.cmdUpdate->click();
}

void userDelete(AuditFailure &f)
{
    frmUsers w(f.db);
    w.show();
    selectValue(w.lstUsers, QStringLiteral("jdoe"));
    f.ui.answerMessage(AnsYes); // 9133
    w.cmdRemove->click();
}

void lookupAdd(AuditFailure &f)
{
    frmLookups w(f.db, {});
    w.show();
    // The answered input becomes the new Location name.
    f.ui.answerInput(QStringLiteral("Changed"));
    QTest::mouseClick(w.cmdAdd(), Qt::LeftButton);
}

void lookupRename(AuditFailure &f)
{
    frmLookups w(f.db, {});
    w.show();
    // Renames "Shop" to the answered text.
    selectValue(w.lstLookup(), QStringLiteral("Shop"));
    f.ui.answerInput(QStringLiteral("Changed"));
    QTest::mouseClick(w.cmdEdit(), Qt::LeftButton);
}

void lookupDelete(AuditFailure &f)
{
    frmLookups w(f.db, {});
    w.show();
    selectValue(w.lstLookup(), QStringLiteral("Store"));
    f.ui.answerMessage(AnsYes); // 606
    QTest::mouseClick(w.cmdDelete(), Qt::LeftButton);
}

void recordAction(AuditFailure &f)
{
    f.app->setItemNo(7);
    frmRecord w(f.db, { QStringLiteral("Torque wrench"), QStringLiteral("30"), QString() });
    w.setTag(QStringLiteral("Record"));
    // An ASSERT in a void helper returns only from the helper, and the count check in the test
    // then fails.
    ASSERT_TRUE(w.Form_Activate());
    w.findChild<QRadioButton *>(QStringLiteral("optPass_0"))->setChecked(true);
    w.findChild<QRadioButton *>(QStringLiteral("optUnscheduled_1"))->setChecked(true);
    w.cmdOK_Click();
}

void undelete(AuditFailure &f)
{
    frmAuditTrail w(f.db);
    w.show();
    w.optActions().at(4)->click(); // all records
    // Selects the ItemMaster delete row of the trail; if several rows match, the last one stays
    // selected.
    for (int r = 0; r < w.model()->rowCount(); ++r) {
        if (w.model()->value(r, QStringLiteral("Table Name")) == QLatin1String("ItemMaster")
            && w.model()->value(r, QStringLiteral("Action")) == QLatin1String("Delete"))
            w.lxGridTrail()->selectRow(r);
    }
    f.ui.answerMessage(AnsYes); // 801
    w.cmdUndelete()->click();
}

struct Case {
    const char *change;
    std::function<void(AuditFailure &)> run;
    const char *storedCount; // 1 once the change is stored, 0 before
};

// Each query gives 0 on the seeded data, which the test asserts before running the step.
const Case kCases[] = {
    { "Form View field edit", formViewEdit,
        "SELECT Count(*) FROM ItemMaster WHERE [Item No] = 7 AND Description = 'Changed'" },
    { "Tabular grid cell edit", gridEdit,
        "SELECT Count(*) FROM ItemMaster WHERE [Item No] = 7 AND Description = 'Changed'" },
    { "history grid edit", historyEdit,
        "SELECT Count(*) FROM History WHERE [Certificate No] = 'Changed'" },
    { "history grid delete", historyDelete,
        "SELECT 2 - Count(*) FROM History WHERE [Item No] = 7" },
    { "holiday add", holidayAdd, "SELECT Count(*) FROM Holiday WHERE Holiday = 'Changed'" },
    { "holiday rename", holidayRename, "SELECT Count(*) FROM Holiday WHERE Holiday = 'Changed'" },
    { "holiday delete", holidayDelete, "SELECT 1 - Count(*) FROM Holiday" },
    { "agency add", agencyAdd,
        "SELECT Count(*) FROM [Contract Agency] WHERE [Contract Agency] = 'Changed'" },
    { "agency edit", agencyEdit,
        "SELECT Count(*) FROM [Contract Agency] WHERE [Agency Name] = 'Changed'" },
    { "agency delete", agencyDelete, "SELECT 2 - Count(*) FROM [Contract Agency]" },
    { "user add", userAdd, "SELECT Count(*) FROM UserList WHERE UserName = 'changed'" },
    { "user change", userChange, "SELECT Count(*) FROM UserList WHERE FullName = 'Changed'" },
    { "user delete", userDelete, "SELECT 2 - Count(*) FROM UserList" },
    { "lookup add", lookupAdd, "SELECT Count(*) FROM Location WHERE Location = 'Changed'" },
    { "lookup rename", lookupRename, "SELECT Count(*) FROM Location WHERE Location = 'Changed'" },
    { "lookup delete", lookupDelete, "SELECT 3 - Count(*) FROM Location" },
    { "record action", recordAction,
        "SELECT Count(*) FROM History WHERE [Item No] = 7 AND [Date Done] = #3/18/2026#" },
    { "undelete", undelete, "SELECT Count(*) FROM ItemMaster WHERE [Item No] = 9" },
};

} // namespace

TEST(AuditFailure, NoWindowStoresAChangeWhoseAuditRowFails)
{
    for (const Case &c : kCases) {
        // The working run comes first. Each run builds its own AuditFailure, so the two runs share
        // no data.
        for (const bool broken : { false, true }) {
            SCOPED_TRACE(std::string(c.change) + (broken ? " (audit refused)" : " (audit works)"));
            AuditFailure f;
            ASSERT_EQ(f.count(QString::fromLatin1(c.storedCount)), 0);
            if (broken)
                f.breakAudit();
            c.run(f);
            // The working run must store the change and the broken one must not.
            EXPECT_EQ(f.count(QString::fromLatin1(c.storedCount)), broken ? 0 : 1);
            // kRefused is among the shown messages only in the broken run.
            EXPECT_EQ(f.ui.messageIds().contains(kRefused), broken)
                << "messages: " << f.ui.messageIds().size();
        }
    }
}
