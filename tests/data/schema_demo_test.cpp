/*
 * Fills test data files through DemoData::fill with a fixed seed and a fixed today, then checks
 * the result three ways. The same seed must reproduce the file exactly. The generated items and
 * history must look plausible and pass DataFileCheck. A second fill must number its items after
 * the existing ones.
 */
#include "DataFileCheck.h"
#include "DbConnection.h"
#include "DemoData.h"
#include "SqlStatement.h"
#include "TestDataFile.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace
{

// A fixed today keeps every generated date, and so the digests, independent of the day the test
// runs.
const QDate kToday(2031, 3, 15);

// A digest of every row of the item and history tables, in key order.
QByteArray digest(Database &db)
{
    // Each value is hashed as UTF-8 text followed by a 0x1f separator, so values "ab","c" and
    // "a","bc" give different digests; ordering by key keeps the row order independent of storage.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *sql :
        { "SELECT * FROM ItemMaster ORDER BY \"Item No\"", "SELECT * FROM History ORDER BY ID" }) {
        const auto statement = db.connection()->prepare(QString::fromLatin1(sql));
        while (statement->step()) {
            for (int i = 0; i < statement->columnCount(); ++i)
                hash.addData(statement->value(i).toString().toUtf8() + '\x1f');
        }
    }
    return hash.result();
}

// Defaults to 200 items; returns the generator's own count of what it wrote.
DemoSummary fill(TestDataFile &file, quint64 seed, int items = 200)
{
    DemoOptions options;
    options.items = items;
    options.seed = seed;
    options.today = kToday;
    return DemoData::fill(*file.db, options);
}

} // namespace

// Two seeds must give different data, so the seed really drives the generator rather than being
// ignored.
TEST(DemoData, TheSameSeedGivesTheSameFile)
{
    TestDataFile first, second, other;
    fill(first, 42);
    fill(second, 42);
    fill(other, 43);
    EXPECT_EQ(digest(*first.db), digest(*second.db));
    EXPECT_NE(digest(*first.db), digest(*other.db));
}

TEST(DemoData, ItemsHaveRealisticHistory)
{
    TestDataFile file;
    // With 400 items, the bounds below allow between 2000 and 6000 history rows, that is 5 to 15
    // per item on average.
    const DemoSummary summary = fill(file, 7, 400);
    EXPECT_EQ(summary.items, 400);
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster"), 400);
    EXPECT_EQ(file.count("SELECT Count(*) FROM History"), summary.historyRows);
    EXPECT_GE(summary.historyRows, 400 * 5);
    EXPECT_LE(summary.historyRows, 400 * 15);

    // One open due row per active item, none for the others.
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster i WHERE i.Status = 'Active' AND "
                         "(SELECT Count(*) FROM History h WHERE h.[Item No] = i.[Item No] "
                         "AND h.[Date Done] Is Null) <> 1"),
        0);
    // Items that are not active must have no open history row at all.
    EXPECT_EQ(file.count("SELECT Count(*) FROM History h INNER JOIN ItemMaster i ON "
                         "i.[Item No] = h.[Item No] WHERE i.Status <> 'Active' AND "
                         "h.[Date Done] Is Null"),
        0);
    // Dates are passed as ISO text parameters; the checks need some rows past due, some due within
    // the next ten days, some items out, no completion after today, intervals from 30 to 730 days,
    // some failed results and an email for every custodian.
    const QString today = kToday.toString(Qt::ISODate);
    EXPECT_GT(file.count("SELECT Count(*) FROM qryPastDue WHERE [Date Due] < ?", { today }), 0);
    EXPECT_GT(file.count("SELECT Count(*) FROM History WHERE [Date Done] Is Null AND "
                         "[Date Due] >= ? AND [Date Due] <= ?",
                  { today, kToday.addDays(10).toString(Qt::ISODate) }),
        0);
    EXPECT_GT(
        file.count("SELECT Count(*) FROM qryItemMasterWithDueDates WHERE [Item Out] = True"), 0);
    EXPECT_EQ(file.count("SELECT Count(*) FROM History WHERE [Date Done] > ?", { today }), 0);
    EXPECT_EQ(file.count("SELECT Count(*) FROM ItemMaster WHERE [Action Interval] < 30 OR "
                         "[Action Interval] > 730"),
        0);
    EXPECT_GT(file.count("SELECT Count(*) FROM History WHERE Pass = 'No'"), 0);
    EXPECT_EQ(file.count("SELECT Count(*) FROM Custodian WHERE EmailAddress Is Null"), 0);

    // The fixture's connection is closed first, because DataFileCheck::run opens the file itself;
    // any problems it reports become the failure message.
    file.db->close();
    const DataFileReport report = DataFileCheck::run(file.path, file.password);
    EXPECT_TRUE(report.ok) << report.problems.join('\n').toStdString();
}

// After 10 items from one fill and 5 from another, the highest item number is 15, so the second
// fill continued after the first rather than reusing numbers.
TEST(DemoData, MoreItemsFollowTheExistingOnes)
{
    TestDataFile file;
    fill(file, 1, 10);
    fill(file, 2, 5);
    EXPECT_EQ(file.db->scalar("SELECT MaxItemNo FROM qryMaxItemNo").toInt(), 15);
}
