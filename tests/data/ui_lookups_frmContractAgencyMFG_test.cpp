/*
 * Tests the address window that serves both the Contract Agency and Manufacturer tables.
 * AddressWindow opens it on the LookupsFixture data, which has three agencies with the second used
 * by item 2. It takes a mode string and an optional key, and types into the numbered text boxes as
 * a user would. Tests check the mode the window ends in, the table rows and audit rows, and the
 * fixture's counts of lookup reloads and of returns to the main window.
 */
#include "Screenshot.h"
#include "DemoData.h"
#include "frmContractAgencyMFG.h"
#include "ui_lookups_Fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The window is held by pointer so that open can replace it with a new one.
struct AddressWindow : LookupsFixture {
    std::unique_ptr<frmContractAgencyMFG> w;

    void open(const QString &editOrAdd = "Edit", const QString &key = {},
        const QString &table = "Contract Agency")
    {
        w = std::make_unique<frmContractAgencyMFG>(db, table, editOrAdd, key, mainWindow());
        w->show();
    }
    // Selecting all and pressing Delete before typing makes the new text replace the old. It also
    // sends the text through the box's key handling, which the apostrophe test relies on.
    void type(int box, const QString &text)
    {
        w->txtFields(box)->selectAll();
        QTest::keyClick(w->txtFields(box), Qt::Key_Delete);
        QTest::keyClicks(w->txtFields(box), text);
    }
    // Reads column 0, the key, of every agency row in key order.
    QStringList agencies()
    {
        QStringList keys;
        auto rs = db.openRecordset("SELECT * FROM [Contract Agency] ORDER BY [Contract Agency]");
        for (; !rs->eof(); rs->moveNext())
            keys.append(rs->value(0).toString());
        return keys;
    }
};

} // namespace

// The caption and labels switch with the table. For both tables, box 0 takes 20 characters and box
// 1 takes 50.
TEST(frmContractAgencyMFG, CaptionAndLabelsFollowTheTable)
{
    struct Case {
        QString table;
        QString caption;
        QString label0;
        QString label1;
        QString label12;
    };
    for (const Case &c : { Case { "Contract Agency", "Contract Agencies",
                               "Agency ID:", "Agency Name:", "Agency Status:" },
             Case { "Manufacturer", "Manufacturers",
                 "Manufacturer:", "Manufacturer Name:", "Manufacturer Status:" } }) {
        AddressWindow f;
        f.open("Edit", {}, c.table);
        EXPECT_EQ(f.w->windowTitle(), c.caption);
        EXPECT_EQ(f.w->lblField(0)->text(), c.label0);
        EXPECT_EQ(f.w->lblField(1)->text(), c.label1);
        EXPECT_EQ(f.w->lblField(12)->text(), c.label12);
        EXPECT_EQ(f.w->lblField(13)->text(), QStringLiteral("Email Address:"));
        EXPECT_EQ(f.w->txtFields(0)->maxLength(), 20);
        EXPECT_EQ(f.w->txtFields(1)->maxLength(), 50);
    }
}

// "Edit" with no key opens in Browse on the last of 3 rows, and the slider's maximum equals the
// row count. Next at the end and previous at the start both stay put. Slider value 2 shows the
// second row in key order.
TEST(frmContractAgencyMFG, BrowsesWithTheMoveButtonsAndTheSlider)
{
    AddressWindow f;
    f.open();
    EXPECT_EQ(f.w->mode(), frmContractAgencyMFG::Mode::Browse);
    EXPECT_EQ(f.w->txtFields(0)->text(), QStringLiteral("GAMMA")); // the last row
    EXPECT_EQ(f.w->lblStatus()->text(), QStringLiteral("  View record 3 of 3"));
    EXPECT_EQ(f.w->Slider1()->maximum(), 3);

    f.w->cmdMove_Click(1); // next at the end stays on the last row
    EXPECT_EQ(f.w->txtFields(0)->text(), QStringLiteral("GAMMA"));
    f.w->cmdMove_Click(0);
    EXPECT_EQ(f.w->txtFields(1)->text(), QStringLiteral("ACME Calibration Ltd"));
    f.w->cmdMove_Click(2); // previous at the start stays on the first row
    EXPECT_EQ(f.w->lblStatus()->text(), QStringLiteral("  View record 1 of 3"));
    f.w->Slider1()->setValue(2);
    EXPECT_EQ(f.w->txtFields(0)->text(), QStringLiteral("BETA"));
}

// In Adding mode the status already counts the new row, giving a total of 4. Close is hidden and
// Update is shown. Update inserts the row and writes one Add audit row with the key as Record ID.
// The window then returns to Browse on the new row and makes one lookup reload in the main window.
TEST(frmContractAgencyMFG, AddsARowWithItsAuditEntry)
{
    AddressWindow f;
    f.open("Add");
    ASSERT_EQ(f.w->mode(), frmContractAgencyMFG::Mode::Adding);
    EXPECT_EQ(f.w->lblStatus()->text(), QStringLiteral("  Adding record for a total of 4"));
    EXPECT_FALSE(f.w->cmdClose()->isVisible());
    EXPECT_TRUE(f.w->cmdUpdate()->isVisible());

    f.type(0, "DELTA");
    f.type(6, "Springfield");
    QTest::mouseClick(f.w->cmdUpdate(), Qt::LeftButton);

    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    EXPECT_EQ(f.w->mode(), frmContractAgencyMFG::Mode::Browse);
    EXPECT_EQ(f.agencies(), QStringList({ "ACME", "BETA", "DELTA", "GAMMA" }));
    EXPECT_EQ(f.db.scalar("SELECT City FROM [Contract Agency] WHERE [Contract Agency] = 'DELTA'"),
        QVariant("Springfield"));
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Add' AND "
                      "[Table Name] = 'Contract Agency' AND [Record ID] = 'DELTA'"),
        1);
    EXPECT_EQ(f.w->txtFields(0)->text(), QStringLiteral("DELTA"));
    EXPECT_EQ(f.lookupReloads, 1);
}

// An empty key gives 9016 and an existing key gives 9020. In both cases the window stays in
// Adding, keeps the typed name and writes nothing. The duplicate message starts with an apostrophe
// and the key, and its style masked with 0x70 equals MsgCritical.
TEST(frmContractAgencyMFG, RefusedUpdatesKeepTheEntryAndWriteNothing)
{
    struct Case {
        QString key;
        long message;
    };
    for (const Case &c : { Case { "", 9016 }, Case { "ACME", 9020 } }) {
        AddressWindow f;
        f.open("Add");
        f.type(0, c.key);
        f.type(1, "Kept name");
        QTest::mouseClick(f.w->cmdUpdate(), Qt::LeftButton);

        EXPECT_EQ(f.ui.messageIds(), QList<long>({ c.message }));
        EXPECT_EQ(f.w->mode(), frmContractAgencyMFG::Mode::Adding);
        EXPECT_EQ(f.w->txtFields(1)->text(), QStringLiteral("Kept name"));
        EXPECT_EQ(f.agencies(), QStringList({ "ACME", "BETA", "GAMMA" }));
        EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
    }
    AddressWindow f;
    f.open("Add");
    f.type(0, "ACME");
    QTest::mouseClick(f.w->cmdUpdate(), Qt::LeftButton);
    EXPECT_EQ(f.ui.lastMessage()->description, "'ACME " + GetMessage(9020));
    EXPECT_EQ(f.ui.lastMessage()->style & 0x70u, quint32(MsgCritical));
}

// Item 2 uses BETA, so changing that key asks a question built from 851, the old key and 852. No
// keeps the Editing mode and saves nothing, not even the Country. Yes renames the key in item 2
// and writes two Edit audit rows under the new key: one for the key and one for Country, whose old
// value is null. The window then goes back to Browse and returns once to the main window.
TEST(frmContractAgencyMFG, ChangingTheKeyAsksAndRenamesItInEveryItem)
{
    for (const int answer : { AnsNo, AnsYes }) {
        AddressWindow f;
        f.open("Edit", "BETA");
        ASSERT_EQ(f.w->mode(), frmContractAgencyMFG::Mode::Editing);
        EXPECT_EQ(f.w->lblStatus()->text(), QStringLiteral("  Edit record 2 of 3"));
        f.type(0, "BRAVO");
        f.type(9, "Canada");
        f.ui.answerMessage(answer);
        QTest::mouseClick(f.w->cmdUpdate(), Qt::LeftButton);

        EXPECT_EQ(f.ui.lastMessage()->description, GetMessage(851) + " BETA " + GetMessage(852));
        const bool renamed = answer == AnsYes;
        EXPECT_EQ(f.itemValue("Contract Agency"), renamed ? "BRAVO" : "BETA");
        EXPECT_EQ(f.w->mode(),
            renamed ? frmContractAgencyMFG::Mode::Browse : frmContractAgencyMFG::Mode::Editing);
        EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit' AND "
                          "[Record ID] = 'BRAVO' AND (([Field Name] = 'Contract Agency' AND "
                          "[Old Value] = 'BETA' AND [New Value] = 'BRAVO') OR "
                          "([Field Name] = 'Country' AND [Old Value] Is Null AND "
                          "[New Value] = 'Canada'))"),
            renamed ? 2 : 0);
        EXPECT_EQ(f.returnedTo.size(), renamed ? 1 : 0);
        if (renamed) {
            EXPECT_EQ(f.w->txtFields(0)->text(), QStringLiteral("BRAVO"));
            EXPECT_EQ(f.w->lblStatus()->text().left(14), QStringLiteral("  View record "));
        }
    }
}

// Cancel goes back to Browse, reloads the stored name into the box and writes nothing.
TEST(frmContractAgencyMFG, CancelDropsThePendingChange)
{
    AddressWindow f;
    f.open("Edit", "ACME");
    f.type(1, "Changed");
    QTest::mouseClick(f.w->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(f.w->mode(), frmContractAgencyMFG::Mode::Browse);
    EXPECT_EQ(f.w->txtFields(1)->text(), QStringLiteral("ACME Calibration Ltd"));
    EXPECT_EQ(f.db.scalar("SELECT [Agency Name] FROM [Contract Agency] "
                          "WHERE [Contract Agency] = 'ACME'"),
        QVariant("ACME Calibration Ltd"));
}

// The key box drops the apostrophe as it is typed and raises 9129 once.
TEST(frmContractAgencyMFG, TheKeyBoxRefusesTheApostrophe)
{
    AddressWindow f;
    f.open("Add");
    QTest::keyClicks(f.w->txtFields(0), "O'K");
    EXPECT_EQ(f.w->txtFields(0)->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9129 }));
}

// Delete asks 853, and No keeps every row. Yes deletes an unused row and then shows the next row,
// or the previous one when the deleted row was last. BETA is used by item 2, so its Yes is refused
// with 9017 and the row stays. A deletion writes one Delete audit row and returns once to the main
// window.
TEST(frmContractAgencyMFG, DeletesOnlyUnusedRowsTheUserAgreesTo)
{
    struct Case {
        QString key;
        int answer;
        QList<long> messages;
        QStringList after;
        QString shownAfter;
    };
    const Case cases[] = {
        { "ACME", AnsNo, { 853 }, { "ACME", "BETA", "GAMMA" }, "ACME" },
        { "ACME", AnsYes, { 853 }, { "BETA", "GAMMA" }, "BETA" },
        { "GAMMA", AnsYes, { 853 }, { "ACME", "BETA" }, "BETA" },
        { "BETA", AnsYes, { 853, 9017 }, { "ACME", "BETA", "GAMMA" }, "BETA" },
    };
    for (const Case &c : cases) {
        AddressWindow f;
        f.open("View", c.key);
        f.ui.answerMessage(c.answer);
        QTest::mouseClick(f.w->cmdDelete(), Qt::LeftButton);

        EXPECT_EQ(f.ui.messageIds(), c.messages) << c.key.toStdString();
        EXPECT_EQ(f.agencies(), c.after);
        EXPECT_EQ(f.w->txtFields(0)->text(), c.shownAfter);
        const bool deleted = c.after.size() == 2;
        EXPECT_EQ(f.auditRows("Delete", "Contract Agency"), deleted ? 1 : 0);
        EXPECT_EQ(f.returnedTo.size(), deleted ? 1 : 0);
    }
    AddressWindow f;
    f.open("View", "BETA");
    f.ui.answerMessage(AnsYes);
    QTest::mouseClick(f.w->cmdDelete(), Qt::LeftButton);
    EXPECT_EQ(f.ui.lastMessage()->description, GetMessage(9017) + " BETA " + GetMessage(9018));
}

// Builds demo data with 60 items and opens View on the manufacturer reached by moving two rows on
// from the first in name order.
TEST(frmContractAgencyMFG, Screenshot)
{
    LookupsFixture f;
    DemoOptions options;
    options.items = 60;
    DemoData::fill(f.db, options);
    auto rs = f.db.openRecordset("SELECT * FROM Manufacturer ORDER BY Manufacturer");
    rs->move(2);
    frmContractAgencyMFG w(f.db, "Manufacturer", "View", rs->value(0).toString(), f.mainWindow());
    w.show();
    SaveScreenshot(&w, "frmContractAgencyMFG");
    EXPECT_FALSE(w.txtFields(1)->text().isEmpty());
}

// Four F1 presses on boxes 0, 1, 12 and 2 give three help topics, so one of those boxes opens
// none.
TEST(frmContractAgencyMFG, F1OnAManufacturerKeyBoxOpensItsHelpTopic)
{
    AddressWindow f;
    f.open("Edit", {}, "Manufacturer");
    for (const int box : { 0, 1, 12, 2 })
        QTest::keyClick(f.w->txtFields(box), Qt::Key_F1);
    QList<int> topics;
    for (const auto &shown : f.ui.shownOf(UiKind::Help))
        topics.append(shown.number);
    EXPECT_EQ(topics, QList<int>({ 156, 157, 187 }));
}
