#include "LookupTables.h"
#include "AuditFixture.h"

#include <gtest/gtest.h>

namespace
{

const int kLocationBox = 6;

qint64 values(AuditFixture &f, const QString &table)
{
    return f.count(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table));
}

} // namespace

TEST(LookupTables, TableOfEachComboBox)
{
    const QList<std::pair<int, QString>> cases = { { 2, "Manufacturer" }, { 4, "Item Type" },
        { 5, "Custodian" }, { 6, "Location" }, { 8, "Status" }, { 9, "Contract Agency" },
        { 12, "Category" }, { 21, "Department" }, { 22, "Metrology Discipline" },
        { 24, "Standard Type" }, { 3, "Link Type" }, { 99, "Link Type" } };
    for (const auto &[index, table] : cases)
        EXPECT_EQ(LookupTables::tableForControl(index), table) << index;
}

TEST(LookupTables, FillListReadsAFieldInTableOrder)
{
    AuditFixture f;
    EXPECT_EQ(LookupTables::FillLookupList(f.db, "Status").first(), "Active");
    f.db.execute("INSERT INTO Custodian (Custodian, EmailAddress) VALUES ('Zed', 'z@x.org')");
    f.db.execute("INSERT INTO Custodian (Custodian, EmailAddress) VALUES ('Amy', 'a@x.org')");
    EXPECT_EQ(
        LookupTables::FillLookupList(f.db, "Custodian", 1), (QStringList { "z@x.org", "a@x.org" }));
    EXPECT_TRUE(LookupTables::FillLookupList(f.db, "No Such Table").isEmpty());
    EXPECT_EQ(f.ui.messageIds().size(), 1); // the failure is reported
}

TEST(LookupTables, AddToLTableAnswers)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Location (Location) VALUES ('Lab*')");
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, ""), LookupTables::Empty);
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, "LAB*"), LookupTables::Exists);
    EXPECT_TRUE(f.ui.messageIds().isEmpty());

    // "*" and "?" are characters: "Lab?" and "L*" do not match "Lab*".
    f.ui.answerMessage(AnsNo);
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, "L*"), LookupTables::Declined);
    f.ui.answerMessage(AnsYes);
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, "Lab?"), LookupTables::Added);
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9125, 9125 }));
    EXPECT_EQ(f.ui.shown().last().text.left(5), "Lab? ");
    EXPECT_EQ(values(f, "Location"), 2);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Add' AND "
                      "[Table Name] = 'Location' AND [Record ID] = 'Lab?'"),
        1);
}

TEST(LookupTables, AddToLTableFailureAddsNothing)
{
    AuditFixture f;
    f.ui.answerMessage(AnsYes);
    const QString tooLong(31, QLatin1Char('x')); // Location values hold 30 characters
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, tooLong), LookupTables::Error);
    EXPECT_EQ(f.ui.messageIds().size(), 2); // the question, then the failure
    EXPECT_EQ(values(f, "Location"), 0);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
}

TEST(LookupTables, ApostropheTypedInAComboIsFoundOrAdded)
{
    AuditFixture f;
    f.ui.answerMessage(AnsYes);
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, "Joe's bench"), LookupTables::Added);
    EXPECT_EQ(LookupTables::AddToLTable(f.db, kLocationBox, "joe's BENCH"), LookupTables::Exists);
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9125 }));
}

TEST(LookupTables, WindowAddRefusesBadValues)
{
    AuditFixture f;
    struct Case {
        QString value;
        long message;
    };
    f.db.execute("INSERT INTO Category (Category) VALUES ('Torque')");
    const QList<Case> cases = { { "", 9039 }, { "O'Brien", 9129 }, { "Torque", 9040 } };
    for (const Case &c : cases) {
        f.ui.clear();
        EXPECT_FALSE(LookupTables::addValue(f.db, "Category", c.value));
        EXPECT_EQ(f.ui.messageIds(), (QList<long> { c.message })) << c.value.toStdString();
    }
    EXPECT_EQ(f.ui.shown().last().text, "'Torque already exists in the Category");
    EXPECT_EQ(values(f, "Category"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
    EXPECT_TRUE(LookupTables::addValue(f.db, "Category", "Mass"));
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Add'"), 1);
}

TEST(LookupTables, ProtectedValuesRefusedBeforeAnyQuestion)
{
    AuditFixture f;
    struct Case {
        QString table;
        QString value;
        long message;
        QString text;
    };
    const QList<Case> cases = {
        { "Status", "Active", 9037, "The 'Active' value cannot be deleted." },
        { "Item Type", "Cal Not Req", 9038, "The 'Cal Not Req' entry cannot be deleted." },
        { "Metrology Discipline", "Mass", 9132,
            "Mass cannot be deleted because it is a recognized metrology discipline." },
        { "Standard Type", "Primary", 9021,
            "Primary cannot be deleted because it is a defined standard type." },
    };
    for (const Case &c : cases) {
        f.ui.clear();
        const qint64 before = values(f, c.table);
        EXPECT_FALSE(LookupTables::deleteValue(f.db, c.table, c.value));
        EXPECT_FALSE(LookupTables::renameValue(f.db, c.table, c.value, "Other"));
        EXPECT_EQ(f.ui.messageIds(), (QList<long> { c.message, c.message }));
        EXPECT_EQ(f.ui.shown().first().text, c.text);
        EXPECT_EQ(values(f, c.table), before);
    }
}

TEST(LookupTables, DeletingAValueInUseChangesNothing)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Category (Category) VALUES ('Torque')");
    f.db.execute("INSERT INTO ItemMaster ([Item No], Description, Category) VALUES (1, 'W', "
                 "'Torque')");
    f.ui.answerMessage(AnsYes); // 606
    EXPECT_FALSE(LookupTables::deleteValue(f.db, "Category", "Torque"));
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 606, 9042 }));
    EXPECT_EQ(f.ui.shown().last().text,
        "Torque :  Each instance of this value must be removed from the Category field in the "
        "Item Master list before this value can be removed from the lookup table.");
    EXPECT_EQ(values(f, "Category"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM ItemMaster WHERE Category = 'Torque'"), 1);
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail]"), 0);
}

TEST(LookupTables, RenameAndDeleteAreAudited)
{
    AuditFixture f;
    f.db.execute("INSERT INTO Location (Location) VALUES ('Lab')");
    f.db.execute(
        "INSERT INTO ItemMaster ([Item No], Description, Location) VALUES (1, 'W', 'Lab')");
    EXPECT_TRUE(LookupTables::renameValue(f.db, "Location", "Lab", "Lab 2"));
    EXPECT_EQ(f.db.scalar("SELECT Location FROM ItemMaster").toString(), "Lab 2");
    EXPECT_FALSE(LookupTables::renameValue(f.db, "Location", "Lab 2", QString(31, 'y')));
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 3163 });
    EXPECT_EQ(f.db.scalar("SELECT Location FROM ItemMaster").toString(), "Lab 2");
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Edit' AND "
                      "[Old Value] = 'Lab' AND [New Value] = 'Lab 2'"),
        1);
    f.db.execute("UPDATE ItemMaster SET Location = ?", { QVariant() });
    f.ui.answerMessage(AnsNo);
    EXPECT_FALSE(LookupTables::deleteValue(f.db, "Location", "Lab 2"));
    EXPECT_EQ(f.count("SELECT Count(*) FROM [Audit Trail] WHERE [Action] = 'Delete'"), 0);
    f.ui.answerMessage(AnsYes);
    EXPECT_TRUE(LookupTables::deleteValue(f.db, "Location", "Lab 2"));
    EXPECT_EQ(values(f, "Location"), 0);
    EXPECT_EQ(
        f.db.scalar("SELECT [Old Value] FROM [Audit Trail] WHERE [Action] = 'Delete'").toString(),
        "~Lab 2");
}
