#include "Clock.h"
#include "DbError.h"
#include "DueCounts.h"
#include "TestDataFile.h"
#include "TestSettings.h"
#include "Workspace.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

// Items with open due dates around 10 June 2030: one per offset in days, all active, and an
// inactive one long past due that never counts.
struct DueFile {
    TestSettings settings;
    TestDataFile file;
    const QDate today { 2030, 6, 10 };

    explicit DueFile(const QList<int> &offsets)
    {
        Clock::set(QDateTime(today, QTime(9, 0)));
        int no = 0;
        for (int offset : offsets)
            addItem(++no, QStringLiteral("Active"), today.addDays(offset));
        addItem(++no, QStringLiteral("Retired"), today.addDays(-100));
        settings.start();
        settings.app->setDataPath(QFileInfo(file.path).absolutePath());
        settings.app->setDataFile(QFileInfo(file.path).fileName());
    }
    ~DueFile() { Clock::reset(); }

    void addItem(int no, const QString &status, const QDate &due)
    {
        file.db->execute(
            "INSERT INTO ItemMaster ([Item No], Status) VALUES (?, ?)", { no, status });
        // A completed row before the open one: only open rows count.
        file.db->execute(
            "INSERT INTO History ([Item No], [Date Due], [Date Done]) VALUES (?, ?, ?)",
            { no, due.addDays(-365), due.addDays(-366) });
        file.db->execute("INSERT INTO History ([Item No], [Date Due]) VALUES (?, ?)", { no, due });
    }
};

} // namespace

TEST(DueCounts, CheckForItemsDueLooksAdvanceWarningDaysAhead)
{
    struct Case {
        QList<int> offsets;
        int advanceWarning;
        bool due;
    };
    const Case cases[] = {
        { { 1, 5 }, 0, false }, // nothing due today or earlier
        { { 0, 5 }, 0, true }, // due today counts with no warning
        { { -3 }, 0, true }, // past due
        { { 5 }, 4, false }, // just beyond the warning period
        { { 5 }, 5, true }, // on its last day
        { {}, 30, false }, // only a retired item
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "advance " << c.advanceWarning);
        DueFile due(c.offsets);
        due.settings.app->setAdvanceWarning(c.advanceWarning);
        auto workspace = Workspace::createWorkspace();
        EXPECT_EQ(CheckForItemsDue(*workspace), c.due);
        EXPECT_EQ(workspace->databaseCount(), 1); // it stays open for the report viewer
        EXPECT_TRUE(due.settings.ui.messageIds().isEmpty());
    }
}

TEST(DueCounts, CheckForItemsDueThrowsOnAWrongPasswordAndLeavesNothingOpen)
{
    DueFile due({ -1 });
    due.settings.app->setDatabasePassword(QStringLiteral("not-the-password"));
    auto workspace = Workspace::createWorkspace();
    long number = 0;
    try {
        CheckForItemsDue(*workspace);
    } catch (const DbError &e) {
        number = e.number();
    }
    EXPECT_EQ(number, 3031);
    EXPECT_EQ(workspace->databaseCount(), 0);
    EXPECT_TRUE(due.settings.ui.shown().isEmpty()); // the start-up tells the user
}

TEST(DueCounts, PastDueCountsOnlyOpenDatesBeforeToday)
{
    DueFile due({ -30, -1, 0, 1, 40 });
    PastDueCount counter; // the main window keeps one
    counter.update(*due.file.db);
    EXPECT_EQ(due.settings.app->PastDueCount(), 2);

    // A day later the item due today is past due too.
    Clock::set(QDateTime(due.today.addDays(1), QTime(8, 0)));
    counter.update(*due.file.db);
    EXPECT_EQ(due.settings.app->PastDueCount(), 3);
    EXPECT_EQ(DueCounts::dueOnOrBefore(*due.file.db, due.today.addDays(1)), 4);
}

TEST(DueCounts, PastDueCountFollowsChangesOfEitherConnection)
{
    DueFile due({ -3, 4 });
    PastDueCount counter; // the main window keeps one
    counter.update(*due.file.db);
    EXPECT_EQ(due.settings.app->PastDueCount(), 1);

    // Another connection (another program on the same file) makes item 2 past due.
    {
        Database other;
        other.open(due.file.path, due.file.password);
        other.execute(
            "UPDATE History SET [Date Due] = ? WHERE [Item No] = 2 AND [Date Done] Is Null",
            { due.today.addDays(-1) });
    }
    counter.update(*due.file.db);
    EXPECT_EQ(due.settings.app->PastDueCount(), 2);

    // This connection completes item 1's open row.
    due.file.db->execute(
        "UPDATE History SET [Date Done] = ? WHERE [Item No] = 1 AND [Date Done] Is Null",
        { due.today });
    counter.update(*due.file.db);
    EXPECT_EQ(due.settings.app->PastDueCount(), 1);
}

TEST(DueCounts, AnItemCountsByItsLatestOpenDueDateAsTheStoredQueryDoes)
{
    DueFile due({ -5 });
    // A second open row, later than today, makes the item not past due (qryPastDue takes the
    // latest open due date).
    due.file.db->execute(
        "INSERT INTO History ([Item No], [Date Due]) VALUES (1, ?)", { due.today.addDays(10) });
    EXPECT_EQ(DueCounts::dueBefore(*due.file.db, due.today), 0);
    EXPECT_EQ(due.file.count("SELECT Count(*) FROM qryPastDue WHERE [Date Due] < ?",
                  { due.today.toString(Qt::ISODate) }),
        0);
    // Two open rows, both past: the item counts once.
    due.file.db->execute(
        "UPDATE History SET [Date Due] = ? WHERE [Item No] = 1 AND [Date Done] Is Null "
        "AND [Date Due] > ?",
        { due.today.addDays(-2), due.today });
    EXPECT_EQ(DueCounts::dueBefore(*due.file.db, due.today), 1);
    EXPECT_EQ(due.file.count("SELECT Count(*) FROM qryPastDue WHERE [Date Due] < ?",
                  { due.today.toString(Qt::ISODate) }),
        1);
}

TEST(DueCounts, PastDueCountKeepsTheCountOnError)
{
    DueFile due({ -5 });
    PastDueCount counter; // the main window keeps one
    due.settings.app->setPastDueCount(17);
    due.file.db->close();
    counter.update(*due.file.db);
    EXPECT_EQ(due.settings.app->PastDueCount(), 17);
    EXPECT_TRUE(due.settings.ui.messageIds().isEmpty());
}
