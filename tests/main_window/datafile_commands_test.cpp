/*
 * Tests the data-file commands (open, save as, compact and backup) on a temporary session whose UI
 * answers file dialogs and questions and records message numbers. Results are checked through the
 * session's settings, the files on disk and the returned CommandOutcome. CloseWindow is returned
 * whenever the data file was switched or compacted, and when the user declines to compact.
 */
#include "DataFileCommands.h"
#include "IniFile.h"
#include "Messages.h"
#include "TestSession.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(DataFileCommands, FileOpenSwitchesOnlyWhenAFileIsChosen)
{
    DataFileSession session;
    DataFileCommands commands(nullptr);
    session.ui.answerFile(QString()); // cancelled
    // A cancelled dialog keeps the window open and sets no restart mark.
    EXPECT_EQ(commands.File_Open(), CommandOutcome::KeepOpen);
    EXPECT_FALSE(session.app->OpenedFromMainForm());

    QDir().mkpath(session.dir.path() + QStringLiteral("/other"));
    const QString other = session.dir.path() + QStringLiteral("/other/plant.mdb");
    session.ui.answerFile(other);
    // Choosing a file switches the data file name and folder and sets OpenedFromMainForm.
    EXPECT_EQ(commands.File_Open(), CommandOutcome::CloseWindow);
    EXPECT_EQ(session.app->DataFile(), QStringLiteral("plant.mdb"));
    EXPECT_EQ(session.app->DataPath(), session.dir.path() + QStringLiteral("/other"));
    EXPECT_TRUE(session.app->OpenedFromMainForm());
    const auto dialogs = session.ui.shownOf(UiKind::Open);
    // One Open dialog is shown per call.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].text, QStringLiteral("Open Calidora File"));
}

TEST(DataFileCommands, SaveAsCopiesSwitchesAndRestarts)
{
    DataFileSession session;
    session.addItem(1);
    session.app->setCompanyName(QStringLiteral("Acme Tools"));
    const QString target = session.dataFolder() + QStringLiteral("/second.mdb");
    session.ui.answerFile(target);
    EXPECT_EQ(DataFileCommands(nullptr).File_Save_As(), CommandOutcome::CloseWindow);

    EXPECT_EQ(session.ui.messageIds(), QList<long>({ 3544 }));
    EXPECT_EQ(session.app->DataFile(), QStringLiteral("second.mdb"));
    // The copy holds the one item added before.
    EXPECT_EQ(session.items(target), 1);
    // The new file's INI holds the old one's options and the restart mark.
    EXPECT_EQ(session.app->CompanyName(), QStringLiteral("Acme Tools"));
    EXPECT_TRUE(session.app->OpenedFromMainForm());
    EXPECT_EQ(session.app->DatabasePassword(), session.password);
}

TEST(DataFileCommands, SaveAsOntoTheOpenFileChangesNothing)
{
    DataFileSession session;
    session.ui.answerFile(session.dataPath());
    // Choosing the file already open is refused with 9103, flagged MsgNoLog.
    EXPECT_EQ(DataFileCommands(nullptr).File_Save_As(), CommandOutcome::KeepOpen);
    EXPECT_EQ(session.ui.messageIds(), QList<long>({ 9103 }));
    EXPECT_TRUE(session.ui.lastMessage()->style & MsgNoLog);
    EXPECT_EQ(session.app->DataFile(), QStringLiteral("calidora.mdb"));
    EXPECT_FALSE(session.app->OpenedFromMainForm());

    session.ui.answerFile(QString()); // cancelled
    EXPECT_EQ(DataFileCommands(nullptr).File_Save_As(), CommandOutcome::KeepOpen);
    // A cancelled dialog adds no message, so the count stays 1.
    EXPECT_EQ(session.ui.messageIds().size(), 1);
}

TEST(DataFileCommands, CompactAsksFirstAndNoLeavesTheFileUntouched)
{
    DataFileSession session;
    session.addItem(1);
    int closed = 0;
    DataFileCommands commands([&] { ++closed; });
    QFile file(session.dataPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Answering No still returns CloseWindow and calls the callback once, yet the file's bytes are
    // unchanged.
    session.ui.answerMessage(AnsNo);
    EXPECT_EQ(commands.DataBaseActions(), CommandOutcome::CloseWindow);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_FALSE(session.app->OpenedFromMainForm());

    session.ui.answerMessage(AnsYes);
    EXPECT_EQ(commands.DataBaseActions(), CommandOutcome::CloseWindow);
    // 3511 is asked on each call; 3544 follows only the Yes run.
    EXPECT_EQ(session.ui.messageIds(), QList<long>({ 3511, 3511, 3544 }));
    EXPECT_EQ(session.items(session.dataPath()), 1);
    EXPECT_TRUE(session.app->OpenedFromMainForm());
}

TEST(DataFileCommands, BackupKeepsTheSetNumberAndReportsAFailure)
{
    DataFileSession session;
    session.app->setNumberofBackupCopies(3);
    DataFileCommands commands(nullptr);
    // Five backups with a limit of 3 leave three numbered files, and (1) holds all 5 items, so it
    // is the newest.
    for (int exit = 1; exit <= 5; ++exit) {
        session.addItem(exit);
        EXPECT_TRUE(commands.BackupData());
    }
    EXPECT_EQ(QDir(session.backups()).entryList({ QStringLiteral("*.bak") }, QDir::Files),
        QStringList({ "calidora(1).bak", "calidora(2).bak", "calidora(3).bak" }));
    EXPECT_EQ(session.items(session.backups() + QStringLiteral("/calidora(1).bak")), 5);
    EXPECT_TRUE(session.ui.messageIds().isEmpty());

    // A wrong password makes the backup fail: it returns false and shows 9080.
    session.app->setDatabasePassword(QStringLiteral("not-it"));
    EXPECT_FALSE(commands.BackupData());
    EXPECT_EQ(session.ui.messageIds(), QList<long>({ 9080 }));
}
