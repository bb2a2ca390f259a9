/*
 * Simulates a database rewrite cut off before its final rename, then loads the login window to
 * check that start-up recovers. Recovery either completes the rewrite or restores the old file. It
 * must report one message, leave an open database, and remove every work file.
 * killedBeforeTheRename leaves two work files beside the data file: a compacted copy keyed with
 * the new password and a copy of the old file.
 */
#include "SecurityFixture.h"
#include "WorkFile.h"
#include "Workspace.h"
#include "frmLogin.h"

namespace
{

class StartRecovery : public SecurityFixture
{
protected:
    // The work files of a rewrite killed before its rename: the copy keyed with newKey and
    // the old state kept.
    void killedBeforeTheRename(const QString &newKey)
    {
        Database source;
        // Opened with the original password; the copy is keyed with newKey, which equals it in the
        // plain-compaction case.
        source.open(dataFile(), QStringLiteral("velvet"));
        source.compactInto(WorkFile::unique(dataFile(), QStringLiteral("new")), newKey);
        source.close();
        QFile::copy(dataFile(), WorkFile::unique(dataFile(), QStringLiteral("old")));
    }
};

} // namespace

TEST_F(StartRecovery, ACutOffRewriteIsFinishedOrUndoneAndTheUserIsTold)
{
    struct Case {
        const char *state;
        QString newKey;
        bool iniWritten;
        long message;
        QString opensWith;
    };
    // Whether the INI already holds the new key decides the outcome. Without it, the old file is
    // kept, 9171 is shown and "velvet" still opens the file. With it, the new copy is kept, 9170
    // is shown and the new key opens the file.
    const QList<Case> cases = {
        { "compaction before its rename", QStringLiteral("velvet"), false, 9171,
            QStringLiteral("velvet") },
        { "password change before the INI", QStringLiteral("n3w-pass"), false, 9171,
            QStringLiteral("velvet") },
        { "password change after the INI", QStringLiteral("n3w-pass"), true, 9170,
            QStringLiteral("n3w-pass") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Each round starts from a fresh data file so the previous round's result cannot mix in.
        QFile::remove(dataFile());
        createDataFile();
        killedBeforeTheRename(c.newKey);
        // Records the new key as the database password, as a change that got past its INI step
        // would have.
        if (c.iniWritten)
            App().setDatabasePassword(c.newKey);
        ui.clear();
        frmLogin login;
        login.load();
        // Recovery runs during load: exactly one message, and the login window ends up holding an
        // open database.
        ASSERT_EQ(ui.messageIds(), QList<long> { c.message });
        ASSERT_TRUE(login.database());
        EXPECT_TRUE(login.database()->isOpen());
        login.takeWorkspace();
        EXPECT_NO_THROW(openData(c.opensWith));
        // No work file matching the data file's pattern may remain, hidden ones included.
        EXPECT_EQ(QDir(dataFolder())
                      .entryList({ QStringLiteral(".calidora.mdb~*") }, QDir::Files | QDir::Hidden),
            QStringList());
    }
}
