// The files that hold the data or its key are their owner's only, however permissive the
// process's file creation mask, and a copy keeps the permissions of its original.
#include "DataBackup.h"
#include "DataFileCompactor.h"
#include "DataFileSaveAs.h"
#include "Messages.h"
#include "TestSession.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

// The permissions of the owner, the group and others (without Qt's "current user" bits).
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & 0x7077;
}

// A permissive creation mask for the life of a test, as a user's session may have.
struct PermissiveMask {
    mode_t previous = umask(022);
    ~PermissiveMask() { umask(previous); }
};

} // namespace

TEST(OwnerOnlyFiles, DataFileIniBackupsAndLogAreTheOwnersOnly)
{
    PermissiveMask mask;
    DataFileSession session;
    ASSERT_TRUE(DataBackup::run(session.dataPath(), session.password, 3).ok());
    AppendToLog(BuildMessageReport(
        QStringLiteral("Test"), QStringLiteral("modTest"), MsgOk, QStringLiteral("logged"), 1));
    const QString saved = session.dataFolder() + QStringLiteral("/saved.mdb");
    ASSERT_TRUE(DataFileSaveAs::copy(session.dataPath(), session.password, saved).ok());

    struct Case {
        const char *what;
        QString path;
        QFileDevice::Permissions mode;
    };
    const QList<Case> cases = {
        { "data file", session.dataPath(), kOwnerFile },
        { "INI file", session.dataFolder() + QStringLiteral("/calidora.ini"), kOwnerFile },
        { "Backups folder", session.backups(), kOwnerFolder },
        { "backup", session.backups() + QStringLiteral("/calidora(1).bak"), kOwnerFile },
        { "log", LogFilePath(), kOwnerFile },
        { "saved copy", saved, kOwnerFile },
        { "its INI file", DataFileSaveAs::iniOf(saved), kOwnerFile },
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(QFileInfo::exists(c.path)) << c.what;
        EXPECT_EQ(modeOf(c.path), c.mode) << c.what;
    }
}

TEST(OwnerOnlyFiles, CompactingAndBackingUpKeepTheDataFilesMode)
{
    PermissiveMask mask;
    DataFileSession session;
    // A file an administrator shared with a group on purpose keeps that.
    const QFileDevice::Permissions shared
        = kOwnerFile | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(session.dataPath(), shared));
    ASSERT_TRUE(DataFileCompactor::compact(session.dataPath(), session.password).ok());
    EXPECT_EQ(modeOf(session.dataPath()), shared);
    ASSERT_TRUE(DataBackup::run(session.dataPath(), session.password, 3).ok());
    EXPECT_EQ(modeOf(session.backups() + QStringLiteral("/calidora(1).bak")), shared);
}
