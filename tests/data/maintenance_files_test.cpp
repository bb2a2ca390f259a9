/*
 * Covers the file-level maintenance operations: compacting, Save As, restoring from a backup and
 * changing the password. FilledFile fills a fresh data file with 60 demo items dated 2030-01-01,
 * closes it and records Counts. Most checks reopen the file through countsOf and compare against
 * those Counts. Tests also compare the names in the folder before and after, so stray work files
 * or removed user files show up as failures.
 */
#include "DataFileCompactor.h"
#include "DataFileSaveAs.h"
#include "DatabasePasswordChange.h"
#include "DbError.h"
#include "DemoData.h"
#include "RecoveredFiles.h"
#include "TestDataFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The defaulted == compares all four members, so one EXPECT_EQ checks the row counts and the user
// version together.
struct Counts {
    qint64 items, history, users;
    int version;
    bool operator==(const Counts &) const = default;
};

// Opens a new connection on every call. A wrong password makes it throw DbError 3031, which the
// password test relies on.
Counts countsOf(const QString &path, const QString &password)
{
    Database db;
    db.open(path, password);
    auto n = [&](const char *table) {
        return db.scalar(QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    };
    return { n("ItemMaster"), n("History"), n("UserList"), db.userVersion() };
}

// A data file with some demo items, closed.
struct FilledFile : TestDataFile {
    Counts before;
    FilledFile()
    {
        DemoOptions options;
        options.items = 60;
        options.today = QDate(2030, 1, 1);
        DemoData::fill(*db, options);
        // Closing here leaves the file unheld, so the operations under test and countsOf see it
        // without this connection.
        db->close();
        before = countsOf(path, password);
    }
};

} // namespace

// Every name in a folder, hidden ones too.
QStringList namesIn(const QString &folder)
{
    // Hidden files and folders are included, so a leftover work file or work folder of any kind
    // would change the list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

TEST(DataFileCompactor, KeepsEveryRowAndEveryOtherFileOfTheFolder)
{
    FilledFile file;
    // Files of the user's that an older way of compacting took for its work files.
    for (const char *name : { "TempData.mdb", "OldTempData.mdb", "calidora.mdb.part" }) {
        // These user files carry names that look like work files; compacting must leave their
        // content byte for byte as it was.
        QFile user(file.dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(user.open(QIODevice::WriteOnly));
        user.write("the user's own file");
    }
    const QStringList before = namesIn(file.dir.path());
    const MaintenanceResult result = DataFileCompactor::compact(file.path, file.password);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(countsOf(file.path, file.password), file.before);
    // The same names before and after: no work file remains and no user file has been removed.
    EXPECT_EQ(namesIn(file.dir.path()), before);
    for (const char *name : { "TempData.mdb", "OldTempData.mdb", "calidora.mdb.part" }) {
        QFile user(file.dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(user.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(user.readAll(), QByteArray("the user's own file")) << name;
    }
}

TEST(DataFileCompactor, AFailureLeavesTheDataFileAsItWas)
{
    FilledFile file;
    const QStringList before = namesIn(file.dir.path());
    const MaintenanceResult wrong = DataFileCompactor::compact(file.path, QStringLiteral("wrong"));
    // A wrong password gives 3031.
    EXPECT_EQ(wrong.error, 3031);
    // The data file held by another connection: it cannot be compacted.
    Database other;
    other.open(file.path, file.password, true);
    const MaintenanceResult held = DataFileCompactor::compact(file.path, file.password);
    other.close();
    // While another connection holds the file, compacting fails with 3356. Closing the other
    // connection first lets countsOf check the unchanged data.
    EXPECT_EQ(held.error, 3356);
    EXPECT_EQ(countsOf(file.path, file.password), file.before);
    EXPECT_EQ(namesIn(file.dir.path()), before);
}

TEST(DataFileCompactor, AnotherConnectionIsToldTheFileWasReplaced)
{
    FilledFile file;
    Database other; // another copy of the program in the shared folder, idle meanwhile
    other.open(file.path, file.password);
    // other stays open, idle, across the compaction. Its next write must be refused with 9172 and
    // must not reach the file.
    ASSERT_TRUE(DataFileCompactor::compact(file.path, file.password).ok());
    try {
        other.execute("INSERT INTO ItemMaster ([Item No]) VALUES (?)", { 999 });
        ADD_FAILURE() << "a write to the replaced file was taken";
    } catch (const DbError &error) {
        EXPECT_EQ(error.number(), 9172) << error.description().toStdString();
    }
    EXPECT_EQ(countsOf(file.path, file.password), file.before);
}

TEST(DataFileSaveAs, CopiesTheFileAndItsIniOrRefusesItsOwnName)
{
    FilledFile file;
    Database open; // the program keeps the file open meanwhile
    open.open(file.path, file.password);
    const QString target = file.dir.path() + QStringLiteral("/copy.mdb");
    // The copy is made while another connection has the file open. The INI file is named after the
    // target, so copy.mdb gets copy.ini holding the same password.
    const MaintenanceResult result = DataFileSaveAs::copy(file.path, file.password, target);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(countsOf(target, file.password), file.before);
    EXPECT_EQ(DataFile::readPassword(file.dir.path() + QStringLiteral("/copy.ini")), file.password);

    const QString sameName = file.dir.path() + QStringLiteral("/./calidora.mdb");
    // "./" resolves to the source itself, so the copy is refused with 9103 and the data stays as
    // before.
    EXPECT_EQ(DataFileSaveAs::copy(file.path, file.password, sameName).error, 9103);
    EXPECT_EQ(countsOf(file.path, file.password), file.before);
}

TEST(RecoveredFiles, RestoringTwiceGivesNumberOneThenTwo)
{
    FilledFile file;
    const QString folder = file.dir.path() + QStringLiteral("/Backups");
    QDir().mkpath(folder);
    QFile::copy(file.path, folder + QStringLiteral("/calidora(1).bak"));
    const QString backup = folder + QStringLiteral("/calidora(1).bak");

    // Restoring the same backup twice gives numbers 1 and 2, and the second copy keeps all the
    // counts.
    const MaintenanceResult first = RecoveredFiles::restore(folder, backup, file.password);
    const MaintenanceResult second = RecoveredFiles::restore(folder, backup, file.password);
    EXPECT_EQ(first.path, RecoveredFiles::path(folder, 1));
    EXPECT_EQ(second.path, RecoveredFiles::path(folder, 2));
    EXPECT_EQ(countsOf(second.path, file.password), file.before);
    EXPECT_EQ(DataFile::readPassword(DataFile::iniPathFor(second.path)), file.password);
    // A backup made under an older password is still restored, without an INI file.
    const MaintenanceResult older
        = RecoveredFiles::restore(folder, backup, QStringLiteral("other"));
    // The wrong password still restores the file, but no INI file is written for it.
    ASSERT_TRUE(older.ok());
    EXPECT_FALSE(QFile::exists(DataFile::iniPathFor(older.path)));
    QFile::remove(older.path);

    // With number 1 gone the count is 1, but number 2 is never overwritten.
    QFile::remove(first.path);
    // Number 3 was freed and number 1 deleted, which leaves only 2. The result is 3, one past the
    // highest remaining number, so the gap at 1 is not filled.
    EXPECT_EQ(RecoveredFiles::restore(folder, backup, file.password).path,
        RecoveredFiles::path(folder, 3));
}

TEST(DatabasePasswordChange, NewPasswordOpensTheFileAndIsStored)
{
    FilledFile file;
    const QString ini = DataFile::iniPathFor(file.path);
    Database db;
    db.open(file.path, file.password, true);
    // A wrong old password fails with 3031 before anything changes.
    EXPECT_EQ(DatabasePasswordChange::change(
                  db, ini, QStringLiteral("bad-old"), QStringLiteral("n3w-pass"))
                  .error,
        3031);
    const MaintenanceResult result
        = DatabasePasswordChange::change(db, ini, file.password, QStringLiteral("n3w-pass"));
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    db.close();
    // The new password is stored in the INI file and opens the data file with unchanged counts.
    EXPECT_EQ(DataFile::readPassword(ini), QStringLiteral("n3w-pass"));
    EXPECT_EQ(countsOf(file.path, QStringLiteral("n3w-pass")), file.before);
    try {
        // The old password must now fail with 3031.
        countsOf(file.path, file.password);
        ADD_FAILURE() << "the old password still opens the file";
    } catch (const DbError &error) {
        EXPECT_EQ(error.number(), 3031);
    }
}

TEST(DatabasePasswordChange, AnUnwritableIniPutsTheOldPasswordBack)
{
    FilledFile file;
    // The INI name taken by a folder: it cannot be written whatever the user's rights.
    const QString ini = file.dir.path() + QStringLiteral("/blocked.ini");
    // Creates a folder at the INI path, so the INI file cannot be written.
    QDir().mkpath(ini);
    Database db;
    db.open(file.path, file.password, true);
    const MaintenanceResult result
        = DatabasePasswordChange::change(db, ini, file.password, QStringLiteral("n3w-pass"));
    db.close();
    // The failure gives 9034, and the old password still opens the file with every row in place.
    EXPECT_EQ(result.error, 9034);
    EXPECT_EQ(countsOf(file.path, file.password), file.before);
}
