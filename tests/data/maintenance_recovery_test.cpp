/*
 * Runs InterruptedRewrite::recover on each on-disk state that a rewrite of the data file can leave
 * behind when it is killed, and checks the outcome it reports. For every case, a fresh Interrupted
 * fixture builds a closed three-item data file, and the case's kill lambda then leaves work files,
 * a truncated or missing data file, or a changed INI password. After recovery, the file must open
 * with the password the INI holds and still hold three items. No work file may remain, and an
 * unrelated file in the same folder must survive.
 */
#include "DataFile.h"
#include "InterruptedRewrite.h"
#include "TestDataFile.h"
#include "WorkFile.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using Outcome = InterruptedRewrite::Outcome;

// A key that differs from the fixture's own password, so a copy keyed with it stands for the copy
// a password change writes.
const QString kNewPassword = QStringLiteral("n3w-pass");

// Opens its own connection with the given password and counts ItemMaster rows; every recovered
// file must answer 3.
qint64 itemsIn(const QString &path, const QString &password)
{
    Database db;
    db.open(path, password);
    return db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toLongLong();
}

// A closed data file with three items, and the work files a killed rewrite leaves.
struct Interrupted : TestDataFile {
    // Adds items 1 to 3 and then closes the fixture's connection, so the file is closed, as it is
    // after a killed process, before any kill step runs.
    Interrupted()
    {
        for (int n = 1; n <= 3; ++n)
            db->execute("INSERT INTO ItemMaster ([Item No]) VALUES (?)", { n });
        db->close();
    }

    // Compacts the data file into a fresh "new" work file keyed with key and returns its path; the
    // file stays beside the data file, matching the pattern workFiles lists.
    QString copyKeyed(const QString &key)
    {
        const QString target = WorkFile::unique(path, QStringLiteral("new"));
        Database source;
        source.open(path, password);
        source.compactInto(target, key);
        return target;
    }

    // Copies the data file as it stands into an "old" work file, the saved state that an undo can
    // restore.
    QString keepOld()
    {
        const QString kept = WorkFile::unique(path, QStringLiteral("old"));
        EXPECT_TRUE(QFile::copy(path, kept));
        return kept;
    }

    // Cuts the file to 4096 bytes, as a copy interrupted part way through its write would be.
    void halfWritten(const QString &file)
    {
        QFile f(file);
        ASSERT_TRUE(f.resize(4096));
    }

    void install(const QString &file) { ASSERT_TRUE(WorkFile::replace(file, path, nullptr)); }

    // Work files begin with a dot, so QDir::Hidden is needed for entryList to return them.
    QStringList workFiles() const
    {
        return QDir(dir.path())
            .entryList({ QStringLiteral(".calidora.mdb~*") }, QDir::Files | QDir::Hidden);
    }
};

// Each case pairs a label with the steps that leave the state, whether those steps put the new
// password into the INI, and the outcome recover must report.
struct Case {
    const char *state;
    std::function<void(Interrupted &)> kill;
    bool newPasswordInIni;
    Outcome expected;
};

} // namespace

TEST(InterruptedRewrite, EveryStateAKillLeavesIsFinishedOrUndone)
{
    const QList<Case> cases = {
        { "nothing interrupted", [](Interrupted &) {}, false, Outcome::Nothing },
        { "copy half written", [](Interrupted &f) { f.halfWritten(f.copyKeyed(f.password)); },
            false, Outcome::Undone },
        { "copy written, old state kept",
            [](Interrupted &f) {
                f.copyKeyed(f.password);
                f.keepOld();
            },
            false, Outcome::Undone },
        { "copy installed, old state not yet removed",
            [](Interrupted &f) {
                // Copy, then keep the old state, then install: the full order of a rewrite stopped
                // just before its cleanup.
                const QString copy = f.copyKeyed(f.password);
                f.keepOld();
                f.install(copy);
            },
            false, Outcome::Finished },
        { "installed copy unreadable",
            [](Interrupted &f) {
                // No copy exists here: the data file itself is cut to 100 bytes while the old
                // state is kept, so only an undo can bring the items back.
                f.keepOld();
                QFile(f.path).resize(100);
            },
            false, Outcome::Undone },
        { "data file gone, old state kept",
            [](Interrupted &f) {
                f.keepOld();
                QFile::remove(f.path);
            },
            false, Outcome::Undone },
        { "new password copy written, INI not yet",
            [](Interrupted &f) {
                // The copy carries the new key, but the INI still holds the old one, so recovery
                // must keep the old file.
                f.copyKeyed(kNewPassword);
                f.keepOld();
            },
            false, Outcome::Undone },
        { "new password in the INI, copy not yet installed",
            [](Interrupted &f) {
                f.copyKeyed(kNewPassword);
                f.keepOld();
                // Once the INI holds the new key, the old file no longer opens with the INI
                // password, and the case expects the copy to be installed instead.
                DataFile::writePassword(DataFile::iniPathFor(f.path), kNewPassword);
            },
            true, Outcome::Finished },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        Interrupted file;
        // An empty TempData.mdb in the same folder must outlive recovery, which may remove only
        // its own work files.
        QFile user(file.dir.filePath(QStringLiteral("TempData.mdb")));
        ASSERT_TRUE(user.open(QIODevice::WriteOnly));
        user.close();
        c.kill(file);
        // Reads the password as the program would and checks that the kill step left the INI as
        // the case says.
        const QString iniPassword = DataFile::readPassword(DataFile::iniPathFor(file.path));
        EXPECT_EQ(iniPassword, c.newPasswordInIni ? kNewPassword : file.password);

        EXPECT_EQ(InterruptedRewrite::recover(file.path, iniPassword), c.expected);
        EXPECT_EQ(itemsIn(file.path, iniPassword), 3);
        EXPECT_EQ(file.workFiles(), QStringList());
        EXPECT_TRUE(QFile::exists(file.dir.filePath(QStringLiteral("TempData.mdb"))));
    }
}

// While another connection holds the data file open, recover must report Nothing and leave the
// single work file where it is.
TEST(InterruptedRewrite, LeavesAFileHeldByAnotherConnectionAlone)
{
    Interrupted file;
    file.copyKeyed(file.password);
    Database other;
    // other stays open until the end of the test, across the recover call.
    other.open(file.path, file.password, true);
    EXPECT_EQ(InterruptedRewrite::recover(file.path, file.password), Outcome::Nothing);
    EXPECT_EQ(file.workFiles().size(), 1);
}
