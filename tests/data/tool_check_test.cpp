#include "DataFile.h"
#include "Database.h"
#include "PasswordHash.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun tool(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(
        qEnvironmentVariable("CALIDORA_BINARY_DIR") + QStringLiteral("/bin/calidora-data"),
        arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()) };
}

} // namespace

TEST(DataTool, NewFileHasTheDefaultPasswordAndAnAdministratorWhoCanLogIn)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/calidora.mdb");
    ASSERT_EQ(tool({ "new", path }).exitCode, 0);
    EXPECT_EQ(DataFile::readPassword(dir.path() + QStringLiteral("/calidora.ini")),
        QStringLiteral("velvet"));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));

    Database db;
    db.open(path, QStringLiteral("velvet"));
    const QString hash
        = db.scalar(
                QStringLiteral("SELECT Password FROM UserList WHERE UserName = 'Administrator'"))
              .toString();
    EXPECT_TRUE(PasswordHash::verify(hash, QStringLiteral("velvet")));
    EXPECT_FALSE(PasswordHash::verify(hash, QStringLiteral("Velvet")));
    EXPECT_EQ(tool({ "new", path }).exitCode, 1); // an existing file is never overwritten
}

TEST(DataTool, CheckPassesAGoodFileAndFailsADamagedOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/plant.mdb");
    // The password comes on the standard input, not on the command line.
    ASSERT_EQ(tool({ "new", path, "--password-stdin" }, "Pl4nt-key\n").exitCode, 0);
    const ToolRun demo = tool({ "demo", path, "--items", "300", "--seed", "9" });
    ASSERT_EQ(demo.exitCode, 0) << demo.out.toStdString();

    const ToolRun good = tool({ "check", path });
    EXPECT_EQ(good.exitCode, 0) << good.out.toStdString();
    EXPECT_TRUE(good.out.contains(QStringLiteral("qryItemInOrOut present")));
    EXPECT_TRUE(good.out.contains(QStringLiteral("rows ItemMaster: 300")));

    EXPECT_NE(tool({ "check", path, "--password", "wrong" }).exitCode, 0);

    // Damage pages in the middle of the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 2);
    file.write(QByteArray(4096 * 3, '\x5a'));
    file.close();
    const ToolRun damaged = tool({ "check", path });
    EXPECT_NE(damaged.exitCode, 0);
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("PROBLEM"))) << damaged.out.toStdString();
}

TEST(DataTool, CheckFlagsAFileOfAnOlderFormat)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/old.mdb");
    ASSERT_EQ(tool({ "new", path }).exitCode, 0);
    {
        Database db;
        db.open(path, QStringLiteral("velvet"));
        db.executeNative(QStringLiteral("DROP VIEW qryItemInOrOut"));
    }
    const ToolRun old = tool({ "check", path });
    EXPECT_NE(old.exitCode, 0);
    EXPECT_TRUE(old.out.contains(QStringLiteral("older data format")));
}

TEST(DataTool, BadArgumentsAreRefusedWithUsage)
{
    EXPECT_EQ(tool({ "demo", "/tmp/x.mdb", "--items", "many" }).exitCode, 64);
    EXPECT_EQ(tool({ "frobnicate", "/tmp/x.mdb" }).exitCode, 64);
    EXPECT_EQ(tool({}).exitCode, 64);
}
