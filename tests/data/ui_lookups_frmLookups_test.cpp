/*
 * Drives the lookup-tables window through its buttons and list, and checks three things: the
 * values it lists, the messages and input prompts the recorded ui captures, and what reaches the
 * lookup tables and the audit trail. Most tests build a fresh LookupsWindow, whose fixture
 * supplies the database and the main window. The window is shown before any click. Answers for
 * prompts and questions are queued on f.ui before the click that asks for them. The last test
 * fills demo data instead and saves a screenshot.
 */
#include "Screenshot.h"
#include "DemoData.h"
#include "ExplorerBar.h"
#include "frmContractAgencyMFG.h"
#include "ui_lookups_Fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// Owns one frmLookups built over the fixture's database, with the main window as parent, and shows
// it on construction so that clicks and findChild work from a test's first line.
struct LookupsWindow : LookupsFixture {
    // Member initialisers run after the LookupsFixture base is built, so db and mainWindow()
    // already exist here.
    frmLookups w { db, mainWindow() };

    LookupsWindow() { w.show(); }

    // Reads the rows in display order, so comparisons against sorted lists also check the order
    // the window sorts them in.
    QStringList listed() const
    {
        QStringList values;
        for (int i = 0; i < w.lstLookup()->count(); ++i)
            values.append(w.lstLookup()->item(i)->text());
        return values;
    }
    // Picks a table by the caption the user sees, such as Item Type, not by its key.
    void choose(const QString &table) { QTest::mouseClick(tableButton(table), Qt::LeftButton); }
    // Looks only in the LOOKUPS group and matches the caption exactly; returns nullptr when no
    // caption matches.
    QToolButton *tableButton(const QString &table) const
    {
        for (const QString &key : w.expBarLookups()->itemKeys("LOOKUPS")) {
            if (w.expBarLookups()->itemCaption(key) == table)
                return w.expBarLookups()->itemButton(key);
        }
        return nullptr;
    }
    // Sets the current row without a click. Because ASSERT_EQ in a void helper returns only from
    // the helper, a missing or duplicated value fails here and the calling test still runs on.
    void select(const QString &value)
    {
        const auto found = w.lstLookup()->findItems(value, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << value.toStdString();
        w.lstLookup()->setCurrentItem(found.first());
    }
};

} // namespace

// The window opens on Location with the fixture's three values and LOCATION current among 11
// tables; picking Category changes both the label and the list.
TEST(frmLookups, OpensOnTheLocationTableWithEveryLookupTableInTheBar)
{
    LookupsWindow f;
    EXPECT_EQ(f.w.windowTitle(), QStringLiteral("Lookup tables"));
    EXPECT_EQ(f.w.lblTable()->text(), QStringLiteral("Location"));
    EXPECT_EQ(f.listed(), QStringList({ "Lab 1", "Shop", "Store" }));
    EXPECT_TRUE(f.w.cmdAdd()->isEnabled());
    EXPECT_EQ(f.w.expBarLookups()->itemKeys("LOOKUPS").size(), 11);
    EXPECT_EQ(f.w.expBarLookups()->currentKey(), QStringLiteral("LOCATION"));

    f.choose("Category");
    EXPECT_EQ(f.w.lblTable()->text(), QStringLiteral("Category"));
    EXPECT_EQ(f.listed(), QStringList({ "Gauges", "Meters" }));
}

// Each case is one answer typed into the add prompt; an accepted value adds a fourth row, and the
// other three answers are refused with the listed message.
TEST(frmLookups, AddsATypedValueOrRefusesItWithItsMessage)
{
    struct Case {
        QString answer;
        QList<long> messages;
        qint64 rowsAfter;
    };
    // The fixture's Location table starts with 3 rows, so rowsAfter - 3 is both the count of Add
    // audit rows and of returns to the main window: 1 for Bench 4, 0 for the refused answers.
    const Case cases[] = {
        { "Bench 4", {}, 4 },
        { "", { 9039 }, 3 },
        { "O'Brien lab", { 9129 }, 3 },
        { "Shop", { 9040 }, 3 },
    };
    for (const Case &c : cases) {
        // A fresh window per case keeps one case's added row or audit entry out of the next case's
        // counts.
        LookupsWindow f;
        // Cleared so that only what the Add click shows is compared below.
        f.ui.clear();
        f.ui.answerInput(c.answer);
        QTest::mouseClick(f.w.cmdAdd(), Qt::LeftButton);

        // The prompt appears in every case, refused or not, so exactly one Input comes before any
        // refusal message.
        const auto inputs = f.ui.shownOf(UiKind::Input);
        ASSERT_EQ(inputs.size(), 1);
        EXPECT_EQ(inputs.first().text, GetMessage(315) + QStringLiteral(" Location lookup table."));
        EXPECT_EQ(f.ui.messageIds(), c.messages) << c.answer.toStdString();
        EXPECT_EQ(f.count("SELECT Count(*) FROM Location"), c.rowsAfter);
        EXPECT_EQ(f.auditRows("Add", "Location"), c.rowsAfter - 3);
        EXPECT_EQ(f.listed().size(), c.rowsAfter);
        EXPECT_EQ(f.returnedTo.size(), c.rowsAfter - 3);
    }
}

// After the rename, returnedTo is expected to hold 2, not the 1 just written to mainItem.
TEST(frmLookups, RenamingAValueReachesEveryItemAndReturnsTheMainWindowToItsItem)
{
    LookupsWindow f;
    f.select("Shop");
    f.mainItem = 1; // the main window moved after the table was chosen
    f.ui.answerInput(QStringLiteral("Workshop"));
    QTest::mouseClick(f.w.cmdEdit(), Qt::LeftButton);

    const auto inputs = f.ui.shownOf(UiKind::Input);
    ASSERT_EQ(inputs.size(), 1);
    // The prompt names the old value twice, once after message 600 and once after 601.
    EXPECT_EQ(inputs.first().text, GetMessage(600) + " Shop " + GetMessage(601) + " Shop.");
    EXPECT_EQ(f.itemValue("Location"), QStringLiteral("Workshop"));
    // Workshop now sorts after Store, so the renamed value moves to the end of the list.
    EXPECT_EQ(f.listed(), QStringList({ "Lab 1", "Store", "Workshop" }));
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit' AND "
                      "[Record ID] = 'Shop' AND [Old Value] = 'Shop' AND [New Value] = 'Workshop'"),
        1);
    // A single reload follows the rename, and no message is shown.
    EXPECT_EQ(f.lookupReloads, 1);
    EXPECT_EQ(f.returnedTo, QList<QVariant>({ 2 }));
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
}

// Each case selects a value the window will not change or delete; its refusal comes before any
// prompt, and neither the list nor the audit trail changes.
TEST(frmLookups, ProtectedValuesAreRefusedBeforeAnyQuestion)
{
    struct Case {
        QString table;
        QString value;
        bool edit;
        long message;
    };
    const Case cases[] = {
        { "Status", "Active", false, 9037 },
        { "Status", "Active", true, 9037 },
        { "Item Type", "Cal Not Req", true, 9038 },
        { "Metrology Discipline", "Mass", true, 9132 },
        { "Standard Type", "Primary", false, 9021 },
    };
    for (const Case &c : cases) {
        LookupsWindow f;
        f.choose(c.table);
        f.select(c.value);
        f.ui.clear();
        // c.edit picks Edit or Delete, so Status/Active is tried against both buttons with the
        // same message.
        QTest::mouseClick(c.edit ? f.w.cmdEdit() : f.w.cmdDelete(), Qt::LeftButton);

        EXPECT_EQ(f.ui.messageIds(), QList<long>({ c.message })) << c.value.toStdString();
        EXPECT_TRUE(f.ui.shownOf(UiKind::Input).isEmpty());
        EXPECT_TRUE(f.listed().contains(c.value));
        EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
    }
}

// Gauges is an item's Category; after Yes to the 606 question, 9042 explains the use, with the
// value and table name around it, and nothing is deleted.
TEST(frmLookups, DeletingAValueItemsUseIsExplainedAndChangesNothing)
{
    LookupsWindow f;
    f.choose("Category");
    f.select("Gauges");
    f.ui.answerMessage(AnsYes);
    QTest::mouseClick(f.w.cmdDelete(), Qt::LeftButton);

    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 606, 9042 }));
    EXPECT_EQ(f.ui.lastMessage()->description,
        "Gauges " + GetMessage(9042) + " Category " + GetMessage(9043));
    EXPECT_EQ(f.listed(), QStringList({ "Gauges", "Meters" }));
    EXPECT_EQ(f.itemValue("Category"), QStringLiteral("Gauges"));
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
}

// The same unused value is tried with No, then Yes; only Yes removes it, writes one Delete audit
// row and returns to the main window once.
TEST(frmLookups, DeletesAnUnusedValueOnlyWhenTheUserAgrees)
{
    for (const int answer : { AnsNo, AnsYes }) {
        LookupsWindow f;
        f.select("Store");
        f.ui.answerMessage(answer);
        QTest::mouseClick(f.w.cmdDelete(), Qt::LeftButton);

        const bool deleted = answer == AnsYes;
        EXPECT_EQ(f.ui.lastMessage()->description, GetMessage(606) + " Store?");
        EXPECT_EQ(f.listed().contains("Store"), !deleted);
        EXPECT_EQ(f.auditRows("Delete", "Location"), deleted ? 1 : 0);
        EXPECT_EQ(f.returnedTo.size(), deleted ? 1 : 0);
    }
}

// With no row selected, Edit gives 9044 and Delete gives 9041, in click order, and the second is
// shown with the exclamation style.
TEST(frmLookups, EditAndDeleteNeedASelectedValue)
{
    LookupsWindow f;
    QTest::mouseClick(f.w.cmdEdit(), Qt::LeftButton);
    QTest::mouseClick(f.w.cmdDelete(), Qt::LeftButton);
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9044, 9041 }));
    EXPECT_EQ(f.ui.shown().at(1).report.style & 0x70u, quint32(MsgExclamation));
}

// A Contract Agency value opens the address window as a child of the lookups window, in Editing
// mode with the chosen name in field 0.
TEST(frmLookups, AddressTablesAreEditedInTheAddressWindow)
{
    LookupsWindow f;
    f.choose("Contract Agency");
    f.select("BETA");
    QTest::mouseClick(f.w.cmdEdit(), Qt::LeftButton);

    auto *address = f.w.findChild<frmContractAgencyMFG *>();
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(address));
    EXPECT_EQ(address->mode(), frmContractAgencyMFG::Mode::Editing);
    EXPECT_EQ(address->txtFields(0)->text(), QStringLiteral("BETA"));

    // Cancel returns the address window to browse, where the keystroke after it must leave field 0
    // unchanged.
    address->cmdCancel_Click();
    QTest::keyClicks(address->txtFields(0), "X"); // browse state: typing is ignored
    EXPECT_EQ(address->txtFields(0)->text(), QStringLiteral("BETA"));
    // Add, typing DELTA, Update and Close must leave the lookups list reloaded, with DELTA sorted
    // among the agencies.
    address->cmdAdd_Click();
    QTest::keyClicks(address->txtFields(0), "DELTA");
    address->cmdUpdate_Click();
    QTest::mouseClick(address->cmdClose(), Qt::LeftButton);
    EXPECT_EQ(f.listed(), QStringList({ "ACME", "BETA", "DELTA", "GAMMA" }));
}

// Builds the window over 60 demo items without the LookupsWindow helper and opens Manufacturer by
// key; more than 3 rows shows the demo data reached the list.
TEST(frmLookups, Screenshot)
{
    LookupsFixture f;
    DemoOptions options;
    options.items = 60;
    DemoData::fill(f.db, options);
    frmLookups w(f.db, f.mainWindow());
    w.show();
    QTest::mouseClick(w.expBarLookups()->itemButton("MANUFACTURER"), Qt::LeftButton);
    w.lstLookup()->setCurrentRow(2);
    SaveScreenshot(&w, "frmLookups");
    EXPECT_GT(w.lstLookup()->count(), 3);
}
