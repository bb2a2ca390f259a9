// The condition of the find window, run on the item recordset of a real data file: what the
// user types is searched for, never run.
#include "Database.h"
#include "FindCriterion.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "TestSession.h"

#include <QDate>
#include <gtest/gtest.h>

namespace
{

struct FindCriterionTest : ::testing::Test {
    DataFileSession session;
    Database db;
    PrimaryItems items { db };

    void SetUp() override
    {
        db.open(session.dataPath(), session.password);
        const QStringList descriptions = { QStringLiteral("O'Brien gauge"),
            QStringLiteral("50% [cal] set"), QStringLiteral("a*b block"),
            QStringLiteral("'; DROP TABLE ItemMaster; --"), QStringLiteral("Calibrator"),
            QStringLiteral("axxb block"), QStringLiteral("Gauge") };
        for (int i = 0; i < descriptions.size(); ++i)
            db.execute(
                QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
                { i + 1, descriptions[i] });
        // Through a recordset, as the program writes them (currency in its stored units).
        auto rs = db.openRecordset(QStringLiteral("ItemMaster"));
        rs->addNew();
        rs->setValue(QStringLiteral("Item No"), 8);
        rs->setValue(QStringLiteral("Date Acquired"), QDate(2020, 1, 2));
        rs->setValue(QStringLiteral("Acquisition Cost"), 12.5);
        rs->update();
        ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    }

    FieldDef column(const QString &name) const
    {
        const Recordset &rs = *items.rs();
        return rs.fieldDef(rs.fieldIndex(name));
    }

    // Every matching item number, first to last, by FindFirst and FindNext.
    QList<long> found(const QString &criteria) const
    {
        Recordset &rs = *items.rs();
        QList<long> numbers;
        rs.findFirst(criteria);
        while (!rs.noMatch()) {
            numbers << long(rs.value(QStringLiteral("Item No")).toLongLong());
            rs.findNext(criteria);
        }
        return numbers;
    }
};

TEST_F(FindCriterionTest, ValuesAreSearchedForAndNeverRun)
{
    const struct {
        const char *column;
        const char *op;
        const char *expression;
        QList<long> items;
    } cases[] = {
        { "Description", "Like", "o'brien", { 1 } },
        { "Description", "Like", "[cal]", { 2 } },
        { "Description", "Like", "50%", { 2 } },
        { "Description", "Like", "a?b", { 3 } },
        { "Description", "Like", "xx*k", { 6 } },
        { "Description", "Like", "'; DROP TABLE ItemMaster; --", { 4 } },
        { "Description", "Like", "Robert') OR 1=1 --", {} },
        { "Description", "Like", "\" OR \"\"=\"", {} },
        { "Description", "=", "gauge", { 7 } },
        { "Description", "=", "o'brien GAUGE", { 1 } },
        { "Description", "=", "a*b block", { 3 } },
        { "Description", "=", "x' OR '1'='1", {} },
        { "Description", "<>", "gauge", { 1, 2, 3, 4, 5, 6 } },
        { "Description", ">=", "gauge", { 1, 7 } },
        { "Item No", ">=", "7", { 7, 8 } },
        { "Item No", "<", " 3 ", { 1, 2 } },
        { "Acquisition Cost", ">", "12", { 8 } },
        { "Acquisition Cost", "=", "12.5", { 8 } },
        { "Date Acquired", "=", "1/2/2020", { 8 } },
        { "Date Acquired", ">=", "2020-01-01", { 8 } },
        { "Date Acquired", "<", "1/1/2020", {} },
    };
    for (const auto &c : cases) {
        const auto criteria = FindCriterion::build(column(QString::fromUtf8(c.column)),
            QString::fromUtf8(c.op), QString::fromUtf8(c.expression));
        ASSERT_TRUE(criteria.has_value()) << c.column << ' ' << c.op << ' ' << c.expression;
        EXPECT_EQ(found(*criteria), c.items) << criteria->toStdString();
    }
    EXPECT_TRUE(db.hasTable(QStringLiteral("ItemMaster")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toInt(), 8);
}

TEST_F(FindCriterionTest, ConditionsThatDoNotFitTheColumnAreRefused)
{
    const struct {
        const char *column;
        const char *op;
        const char *expression;
    } cases[] = {
        { "Item No", "=", "1 OR 1=1" },
        { "Item No", "=", "abc" },
        { "Item No", "Like", "1" },
        { "Item No", ">", "1e999" },
        { "Acquisition Cost", "=", "12,5,0" },
        { "Date Acquired", "=", "13/45/2020" },
        { "Date Acquired", "=", "#1/1/2020# OR 1=1" },
        { "Date Acquired", "Like", "1/2/2020" },
        { "Description", "OR", "gauge" },
        { "Description", "Like", "" },
        { "Description", "=", "   " },
    };
    for (const auto &c : cases)
        EXPECT_FALSE(FindCriterion::build(column(QString::fromUtf8(c.column)),
            QString::fromUtf8(c.op), QString::fromUtf8(c.expression))
                         .has_value())
            << c.column << ' ' << c.op << ' ' << c.expression;
}

} // namespace
