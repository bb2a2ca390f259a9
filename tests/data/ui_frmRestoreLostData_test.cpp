/*
 * Tests the window that lists backup files and copies a chosen one to a recovered file. Each test
 * starts a DataFileSession, puts copies of its data file in the session's backup folder with
 * makeBackups, and builds the window on that folder. load reports whether there is anything to
 * show. Messages are read from the session's ui.
 */
#include "RecoveredFiles.h"
#include "TestSession.h"
#include "frmRestoreLostData.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Creates the backup folder, then copies the data file as it is now under each name. A backup
// therefore holds only the items present at the time of the call. Copy results are not checked.
void makeBackups(const DataFileSession &session, const QStringList &names)
{
    QDir().mkpath(session.backups());
    for (const QString &name : names)
        QFile::copy(session.dataPath(), session.backups() + '/' + name);
}

} // namespace

TEST(frmRestoreLostData, WithoutBackupsItSaysSoAndDoesNotOpen)
{
    DataFileSession session;
    frmRestoreLostData window(session.backups());
    EXPECT_FALSE(window.load());
    EXPECT_EQ(session.ui.messageIds(), QList<long>({ 9083 }));
}

// Only the two ".bak" files are listed; the empty notes.txt in the same folder is left out.
TEST(frmRestoreLostData, ShowsTheBackupsAndTheNotice)
{
    DataFileSession session;
    makeBackups(session, { "calidora(1).bak", "calidora(2).bak" });
    QFile(session.backups() + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    frmRestoreLostData window(session.backups());
    ASSERT_TRUE(window.load());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Restore Lost Data"));
    EXPECT_EQ(window.flstBackupFiles()->count(), 2);
    EXPECT_EQ(window.cmdOK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(window.cmdClose()->text(), QStringLiteral("&Close"));
    EXPECT_EQ(window.cmdClose()->toolTip(), QStringLiteral("Exit the form"));
    const auto *notice = window.findChild<QLabel *>(QStringLiteral("lblNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QStringLiteral("Recovered File")));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab().save(QStringLiteral("/tmp/schema-frmRestoreLostData.png"));
}

// Item 1 is in the backup and item 2 only in the live file, so a recovered file with 1 item must
// come from the backup. OK with nothing chosen gives 9082 and leaves the dialog open. With row 0
// chosen, the copy goes to RecoveredFiles::path for the round number, so rounds 1 and 2 get
// different files.
TEST(frmRestoreLostData, OkNeedsAChoiceThenCopiesToTheNextRecoveredFile)
{
    DataFileSession session;
    session.addItem(1);
    makeBackups(session, { "calidora(1).bak" });
    session.addItem(2);
    for (int round = 1; round <= 2; ++round) {
        frmRestoreLostData window(session.backups());
        ASSERT_TRUE(window.load());
        session.ui.clear();
        QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(session.ui.messageIds(), QList<long>({ 9082 }));
        EXPECT_EQ(window.result(), 0); // still open

        window.flstBackupFiles()->setCurrentRow(0);
        QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.recoveredFile(), RecoveredFiles::path(session.backups(), round));
        EXPECT_EQ(session.items(window.recoveredFile()), 1);
        // Opened as the program says: with the password of the INI file beside it.
        EXPECT_EQ(
            DataFile::readPassword(DataFile::iniPathFor(window.recoveredFile())), session.password);
    }
}
