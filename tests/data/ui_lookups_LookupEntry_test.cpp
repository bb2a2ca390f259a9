/*
 * Tests LookupEntry's static helpers on an AuditFixture data file. They cover which lookup table
 * each combo box index uses, reading one field of a table into a list, and AddToLTable.
 * AddToLTable checks a typed value against a lookup table, asks before adding it, and writes an
 * Add audit row. Results come back as LookupEntry codes, and answers are set on the fixture's ui
 * before each call.
 */
#include "LookupEntry.h"
#include "ui_lookups_Fixture.h"

#include <gtest/gtest.h>

namespace
{

// Combo index 6 maps to the Location table, as TableOfEachComboBox shows.
const int kLocationBox = 6;

qint64 values(AuditFixture &f, const QString &table)
{
    return f.count(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table));
}

} // namespace

// Index 99 is outside the listed boxes and still yields Link Type, the same as index 3.
TEST(LookupEntry, TableOfEachComboBox)
{
    const QList<std::pair<int, QString>> cases = { { 2, "Manufacturer" }, { 4, "Item Type" },
        { 5, "Custodian" }, { 6, "Location" }, { 8, "Status" }, { 9, "Contract Agency" },
        { 12, "Category" }, { 21, "Department" }, { 22, "Metrology Discipline" },
        { 24, "Standard Type" }, { 3, "Link Type" }, { 99, "Link Type" } };
    for (const auto &[index, table] : cases)
        EXPECT_EQ(LookupEntry::tableForControl(index), table) << index;
}

// Rows come back in the order they were inserted, not sorted, so "Zed" comes before "Amy". The
// third argument picks the column: 1 gives EmailAddress. A missing table gives an empty list and
// one message.
TEST(LookupEntry, FillListReadsAFieldInTableOrder)
{
    AuditFixture f;
    EXPECT_EQ(LookupEntry::FillLookupList(f.db, "Status").first(), "Active");
    f.db.execute("INSERT INTO Custodian (Custodian, EmailAddress) VALUES ('Zed', 'z@x.org')");
    f.db.execute("INSERT INTO Custodian (Custodian, EmailAddress) VALUES ('Amy', 'a@x.org')");
    EXPECT_EQ(
        LookupEntry::FillLookupList(f.db, "Custodian", 1), (QStringList { "z@x.org", "a@x.org" }));
    EXPECT_TRUE(LookupEntry::FillLookupList(f.db, "No Such Table").isEmpty());
    EXPECT_EQ(f.ui.messageIds().size(), 1); // the failure is reported
}

// Empty text returns Empty and asks nothing. A value that differs from a stored one only in case
// returns Exists and also asks nothing. Any other value asks 9125, whose text starts with the
// value. No gives Declined; Yes adds the value with one Add audit row keyed by it.
TEST(LookupEntry, AddToLTableAnswers)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Location (Location) VALUES ('Lab*')");
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, ""), LookupEntry::Empty);
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, "LAB*"), LookupEntry::Exists);
    EXPECT_TRUE(f.ui.messageIds().isEmpty());

    // "*" and "?" are characters: "Lab?" and "L*" do not match "Lab*".
    f.ui.answerMessage(AnsNo);
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, "L*"), LookupEntry::Declined);
    f.ui.answerMessage(AnsYes);
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, "Lab?"), LookupEntry::Added);
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9125, 9125 }));
    EXPECT_EQ(f.ui.shown().last().text.left(5), "Lab? ");
    EXPECT_EQ(values(f, "Location"), 2);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Add' AND "
                      "[Table Name] = 'Location' AND [Record ID] = 'Lab?'"),
        1);
}

// The value is one character over the column size, so the insert fails after the Yes. The result
// is Error with a second message, and neither the value nor an audit row is left.
TEST(LookupEntry, AddToLTableFailureAddsNothing)
{
    AuditFixture f;
    f.ui.answerMessage(AnsYes);
    const QString tooLong(31, QLatin1Char('x')); // Location values hold 30 characters
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, tooLong), LookupEntry::Error);
    EXPECT_EQ(f.ui.messageIds().size(), 2); // the question, then the failure
    EXPECT_EQ(values(f, "Location"), 0);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
}

// The apostrophe is kept as part of the value, so the add succeeds. A retype in other case is then
// found as Exists without a second question.
TEST(LookupEntry, ApostropheTypedInAComboIsFoundOrAdded)
{
    AuditFixture f;
    f.ui.answerMessage(AnsYes);
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, "Joe's bench"), LookupEntry::Added);
    EXPECT_EQ(LookupEntry::AddToLTable(f.db, kLocationBox, "joe's BENCH"), LookupEntry::Exists);
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9125 }));
}
