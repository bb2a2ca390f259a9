// The rules of the item fields, and the two windows that edit items by them: a value typed in
// the Form View and the same value typed in the items grid get the same answer.
#include "ItemFieldRules.h"
#include "ItemFormPage.h"
#include "ItemsFixture.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "cApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Item 1 is edited; item 2 is no standard ("N/A"), item 3 a primary standard.
struct RulesFixture : ItemsFixture {
    // Confirmation and the audit trail are switched off, so an accepted edit is written without a
    // question and the only message a case records is its refusal; 'Lab A' is added to the
    // Custodian table before items use it.
    RulesFixture()
    {
        app->setConfirmChanges(false);
        app->setUseAuditTrail(false);
        db.execute(QStringLiteral("INSERT INTO Custodian (Custodian) VALUES ('Lab A')"));
        item(1);
        item(2);
        item(3);
        // Items 1 and 2 get standard type 'N/A' and item 3 'Primary', which is why "Uses Standard"
        // 2 is refused with 9131 and 3 is accepted.
        db.execute(QStringLiteral("UPDATE ItemMaster SET Custodian = 'Lab A', "
                                  "[Standard Type] = 'N/A' WHERE [Item No] IN (1, 2)"));
        db.execute(QStringLiteral(
            "UPDATE ItemMaster SET [Standard Type] = 'Primary' WHERE [Item No] = 3"));
        // Every item has its open row, so that showing one adds none.
        for (int no = 1; no <= 3; ++no)
            row(no, today().addDays(30));
    }
    // Reads one column of item 1 straight from ItemMaster; the name is pasted into the brackets of
    // the query, so it must be a real column name.
    QVariant stored(const QString &column)
    {
        return db.scalar(
            QStringLiteral("SELECT [%1] FROM ItemMaster WHERE [Item No] = 1").arg(column));
    }
};

// One typed entry: the column by name, the text typed and the message id expected.
struct Case {
    const char *column;
    const char *typed;
    long id; // 0: accepted
};

// Values the Form View and the items grid used to answer differently, and some they agreed on.
const Case kCases[] = {
    { "Uses Standard", "2", 9131 }, // its standard type is "N/A"
    { "Uses Standard", "3", 0 },
    { "Uses Standard", "77", 9091 },
    { "Acquisition Cost", "$12.50", 0 },
    { "Action Cost", "nan", 9093 },
    { "Time Required", "inf", 9094 },
    { "Time Required", "2.5", 0 },
    { "Part Of", "3000000000", 9058 }, // no item number is that large
    { "Part Of", "1e3", 9105 },
    { "Part Of", "2", 0 },
    { "Custodian", "", 9117 }, // required
    { "Description", "", 0 },
};

// Linear search of the rule columns for an exact name; an unknown name adds a non-fatal failure
// and returns -1, so the test goes on with an invalid ordinal.
int ordinalOf(const char *column)
{
    for (int i = 0; i < ItemFieldRules::columnCount(); ++i) {
        if (ItemFieldRules::columnName(i) == QLatin1String(column))
            return i;
    }
    ADD_FAILURE() << "no column " << column;
    return -1;
}

// The value an accepted entry leaves in the item table.
void expectStored(RulesFixture &f, const Case &c, const char *window)
{
    // A refused entry stores nothing, so there is no new value to compare.
    if (c.id != 0)
        return;
    const QVariant value = f.stored(QString::fromLatin1(c.column));
    // The only accepted Currency case is "$12.50", stored as the number 12.5; other columns store
    // the typed text, so "2.5" and "2" compare as text.
    if (ItemFieldRules::kind(ordinalOf(c.column)) == ItemFieldRules::Kind::Currency)
        EXPECT_DOUBLE_EQ(value.toDouble(), 12.5) << window << " " << c.column;
    else
        EXPECT_EQ(value.toString(), QString::fromLatin1(c.typed)) << window << " " << c.column;
}

} // namespace

TEST(ItemFieldRules, LookupsLimitsAndKindsFollowTheTableLayout)
{
    // These ordinals and limits pin the rules to fixed column positions: 22 maps to the "Metrology
    // Discipline" table, 3 has no lookup, 8 is required and 9 not, and the limits 255, 15 and 0
    // belong to ordinals 1, 4 and 11.
    EXPECT_EQ(ItemFieldRules::lookupOrdinals(), (QList<int> { 2, 4, 5, 6, 8, 9, 12, 21, 22, 24 }));
    EXPECT_EQ(ItemFieldRules::lookupTable(22), QStringLiteral("Metrology Discipline"));
    EXPECT_TRUE(ItemFieldRules::lookupTable(3).isEmpty());
    EXPECT_TRUE(ItemFieldRules::isRequired(8));
    EXPECT_FALSE(ItemFieldRules::isRequired(9));
    EXPECT_EQ(ItemFieldRules::textLimit(1), 255);
    EXPECT_EQ(ItemFieldRules::textLimit(4), 15);
    EXPECT_EQ(ItemFieldRules::textLimit(11), 0);
    EXPECT_EQ(ItemFieldRules::kind(17), ItemFieldRules::Kind::Currency);
    EXPECT_EQ(ItemFieldRules::kind(19), ItemFieldRules::Kind::Decimal);
    EXPECT_EQ(ItemFieldRules::kind(25), ItemFieldRules::Kind::WholeNumber);
}

TEST(ItemFieldRules, CasesThroughTheRules)
{
    RulesFixture f;
    // The rules are checked directly here, with no window between.
    const ItemFieldRules rules(f.db);
    for (const Case &c : kCases) {
        const FieldRefusal r = rules.check(ordinalOf(c.column), QString::fromLatin1(c.typed));
        EXPECT_EQ(r.id, c.id) << c.column << " " << c.typed;
    }
    // Refusal text is the typed value wrapped in a lead-in and the message text, for example "Item
    // Number 77 " followed by message 9091.
    EXPECT_EQ(rules.check(15, QStringLiteral("77")).text,
        QStringLiteral("Item Number 77 ") + GetMessage(9091));
    EXPECT_EQ(rules.check(25, QStringLiteral("2")).text,
        GetMessage(8012) + QStringLiteral(" 2 ") + GetMessage(9131));
    // Edited from the Form View only.
    EXPECT_EQ(rules.check(16, QStringLiteral("no date")).id, 9072);
    // Ordinal 11 accepts 1827 and refuses 1828 with 9058, so its upper bound lies between the two.
    EXPECT_EQ(rules.check(11, QStringLiteral("1828")).id, 9058);
    EXPECT_EQ(rules.check(11, QStringLiteral("1827")).id, 0);
    // storedValue trims blanks and the dollar sign before converting; text that is only blanks
    // becomes null rather than zero.
    EXPECT_EQ(rules.storedValue(17, QStringLiteral(" $12.50 ")).toDouble(), 12.5);
    EXPECT_TRUE(rules.storedValue(17, QStringLiteral("  ")).isNull());
}

TEST(ItemFieldRules, TheFormViewAnswersAsTheRules)
{
    RulesFixture f;
    PrimaryItems items(f.db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    ItemFormPage page(f.db, items);
    // When the page asks to be redisplayed, the handler reshows the record and returns to edit
    // mode, so later cases still type into an editable form.
    QObject::connect(&page, &ItemFormPage::displayRequested, &page, [&] {
        page.showCurrentRecord();
        page.ensureEditMode();
    });
    page.LoadLookUps();
    // The page is shown and made active so that setFocus on a field takes effect.
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(items.findItem(1));
    page.showCurrentRecord();
    page.Edit_UnLock();
    for (const Case &c : kCases) {
        const int ordinal = ordinalOf(c.column);
        // Messages are cleared per case so each comparison sees only that case's refusal.
        f.ui.clear();
        QWidget *box = page.box(ordinal);
        box->setFocus();
        // Text columns have a line edit; lookup columns have none and are typed into the combo
        // box's edit text.
        if (auto *line = page.txtFields(ordinal))
            line->setText(QString::fromLatin1(c.typed));
        else
            page.cboLookups(ordinal)->setEditText(QString::fromLatin1(c.typed));
        // validateField returns true only on acceptance; a refusal records exactly one message, an
        // acceptance none.
        EXPECT_EQ(page.validateField(ordinal), c.id == 0) << c.column << " " << c.typed;
        EXPECT_EQ(f.ui.messageIds(), c.id ? QList<long> { c.id } : QList<long> {})
            << c.column << " " << c.typed;
        expectStored(f, c, "Form View");
        // A refused value is put right before the next case, as the user would have to.
        if (c.id != 0) {
            // The shown value is the record's current value, turned back into text, and validating
            // it again must pass with no message.
            if (auto *line = page.txtFields(ordinal))
                line->setText(ValueText(page.shownValue(ordinal)));
            else
                page.cboLookups(ordinal)->setEditText(ValueText(page.shownValue(ordinal)));
            f.ui.clear();
            EXPECT_TRUE(page.validateField(ordinal)) << c.column;
        }
    }
}

// The same cases go through the grid model's setData on item 1's row, which must answer like
// validateField: false with one message on refusal.
TEST(ItemFieldRules, TheItemsGridAnswersAsTheRules)
{
    RulesFixture f;
    PrimaryItems items(f.db);
    ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    ItemsGridPage page(f.db, items);
    page.GetItems();
    ItemsGridModel &model = *page.model();
    // rowOfItem gives a negative row when item 1 is not listed, and the assert then stops the
    // test.
    const int row = model.rowOfItem(1);
    ASSERT_GE(row, 0);
    for (const Case &c : kCases) {
        f.ui.clear();
        const QModelIndex cell = model.index(row, model.column(QString::fromLatin1(c.column)));
        EXPECT_EQ(model.setData(cell, QString::fromLatin1(c.typed)), c.id == 0)
            << c.column << " " << c.typed;
        EXPECT_EQ(f.ui.messageIds(), c.id ? QList<long> { c.id } : QList<long> {})
            << c.column << " " << c.typed;
        expectStored(f, c, "grid");
    }
}
