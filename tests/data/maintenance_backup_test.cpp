/*
 * Covers DataBackup::run, which writes numbered copies named calidora(n).bak into the folder given
 * by BackupRotation::folderFor and keeps a limited number of them. exitOnce stands in for one
 * program exit: it adds an item and then makes a backup. Because each exit adds one item, the item
 * count inside a backup tells which exit made it. The tests check rotation, leave unrelated files
 * alone, and make sure a failed run keeps the older backups unchanged.
 */
#include "BackupRotation.h"
#include "DataBackup.h"
#include "TestDataFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

QStringList backupsIn(const QString &folder)
{
    // Returns only *.bak files, sorted by name, so the comparisons depend on the order of the
    // names.
    return QDir(folder).entryList({ QStringLiteral("*.bak") }, QDir::Files, QDir::Name);
}

// The item count inside a backup: which exit made it.
qint64 itemsIn(const QString &path, const QString &password)
{
    // Opens the backup through its own connection, which needs the data file's password.
    Database db;
    db.open(path, password);
    return db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toLongLong();
}

// One exit: the data file changes (one more item), then the backup is made.
void exitOnce(TestDataFile &file, int keep)
{
    // The next key is count + 1, so each exit inserts a new Item No (1, 2, 3, ...).
    const qint64 next = file.count("SELECT Count(*) FROM ItemMaster") + 1;
    file.db->execute("INSERT INTO ItemMaster ([Item No]) VALUES (?)", { next });
    const MaintenanceResult result = DataBackup::run(file.path, file.password, keep);
    // This ASSERT sits in a void helper, so on failure it returns from exitOnce only and the test
    // goes on.
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
}

} // namespace

TEST(DataBackup, RotationKeepsTheNewestCopies)
{
    struct Case {
        QList<int> keepPerExit;
        QStringList expected;
        QList<qint64> itemsPerBackup; // B(1), B(2), ...
    };
    // Example: five exits each keeping 3 leave three files, with (1) the newest at 5 items and (3)
    // at 3. A keep of 0 still leaves one backup. Keeping 1 and then 4 grows the set back up to
    // three.
    const Case cases[] = {
        { { 3, 3, 3, 3, 3 }, { "calidora(1).bak", "calidora(2).bak", "calidora(3).bak" },
            { 5, 4, 3 } },
        { { 5, 5, 5, 5, 5, 2 }, { "calidora(1).bak", "calidora(2).bak" }, { 6, 5 } },
        { { 5, 5, 5, 0 }, { "calidora(1).bak" }, { 4 } },
        { { 0, 0 }, { "calidora(1).bak" }, { 2 } },
        { { 1, 4, 4 }, { "calidora(1).bak", "calidora(2).bak", "calidora(3).bak" }, { 3, 2, 1 } },
    };
    for (const Case &c : cases) {
        // Each case gets a new data file, so no backup folder is carried over from another case.
        TestDataFile file;
        for (int keep : c.keepPerExit)
            exitOnce(file, keep);
        const QString folder = BackupRotation::folderFor(file.path);
        EXPECT_EQ(backupsIn(folder), c.expected);
        for (int n = 1; n <= c.itemsPerBackup.size(); ++n)
            EXPECT_EQ(
                itemsIn(QStringLiteral("%1/calidora(%2).bak").arg(folder).arg(n), file.password),
                c.itemsPerBackup[n - 1])
                << "B(" << n << ")";
    }
}

TEST(DataBackup, OnlyThisFilesNumberedBackupsCount)
{
    TestDataFile file;
    const QString folder = BackupRotation::folderFor(file.path);
    QDir().mkpath(folder);
    // These names do not have the form calidora(number).bak, so rotation must neither count nor
    // remove them.
    for (const char *name : { "calidora-old.bak", "calibration(1).bak", "calidora(x).bak" })
        QFile(folder + '/' + name).open(QIODevice::WriteOnly);
    exitOnce(file, 1);
    exitOnce(file, 1);
    EXPECT_EQ(backupsIn(folder),
        QStringList(
            { "calibration(1).bak", "calidora(1).bak", "calidora(x).bak", "calidora-old.bak" }));
}

TEST(DataBackup, ACopyTakenDuringAnOpenTransactionHoldsTheCommittedState)
{
    TestDataFile file;
    exitOnce(file, 3); // one committed item
    // The backup is taken while an insert is still uncommitted. It must contain 1 item, not 2, and
    // the rollback afterwards removes item 50.
    file.db->beginTrans();
    file.db->execute("INSERT INTO ItemMaster ([Item No]) VALUES (50)");
    const MaintenanceResult result = DataBackup::run(file.path, file.password, 3);
    file.db->rollback();
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(itemsIn(result.path, file.password), 1);
}

TEST(DataBackup, AFolderThatCannotBeWrittenFailsWithoutHarm)
{
    TestDataFile file;
    // "Backups" is a file here, so nothing can be written in it whatever the user's rights.
    const QString folder = BackupRotation::folderFor(file.path);
    // Creates a plain file at the folder's path.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const MaintenanceResult result = DataBackup::run(file.path, file.password, 3);
    EXPECT_EQ(result.error, 9080);
    // The run fails with 9080, and the data file still opens with its single user.
    EXPECT_EQ(file.count("SELECT Count(*) FROM UserList"), 1);
}

TEST(DataBackup, AFailedCopyLeavesTheOlderBackupsInPlace)
{
    TestDataFile file;
    exitOnce(file, 3);
    exitOnce(file, 3);
    const QString folder = BackupRotation::folderFor(file.path);
    // The wrong password fails with 9080 before any rotation happens: (1) still holds 2 items and
    // has not been shifted to (2).
    const MaintenanceResult wrong = DataBackup::run(file.path, QStringLiteral("wrong"), 3);
    EXPECT_EQ(wrong.error, 9080);
    EXPECT_EQ(backupsIn(folder), QStringList({ "calidora(1).bak", "calidora(2).bak" }));
    EXPECT_EQ(itemsIn(folder + QStringLiteral("/calidora(1).bak"), file.password), 2);
}
