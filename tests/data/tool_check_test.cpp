/*
 * Runs the calidora-data command-line tool as a child process and checks what it does. It creates
 * files and fills them with demo data, and checks them for damage and older formats. It reads
 * passwords only from standard input or a file descriptor and refuses them as arguments, and it
 * turns off core dumps. The tool helper starts the binary from CALIDORA_BINARY_DIR, writes any
 * input, closes standard input and waits for the tool to finish. It returns the exit code together
 * with the tool's standard output followed by its standard error.
 */
#include "DataFile.h"
#include "Database.h"
#include "PasswordHash.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// exitCode stays -1 when the process does not end normally, for instance when it crashes.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Closing the write channel after the input gives the tool end of input, so a read for a missing
// password line ends instead of waiting. The tool gets up to 120 seconds, and its standard output
// is returned first, followed by standard error, not interleaved.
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
    // A new file takes its INI name from the data file's name and gets the default password there.
    ASSERT_EQ(tool({ "new", path }).exitCode, 0);
    EXPECT_EQ(DataFile::readPassword(dir.path() + QStringLiteral("/calidora.ini")),
        QStringLiteral("velvet"));
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with this header, so its absence shows that the bytes on disk are
    // not an unencrypted SQLite file.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));

    Database db;
    db.open(path, QStringLiteral("velvet"));
    const QString hash
        = db.scalar(
                QStringLiteral("SELECT Password FROM UserList WHERE UserName = 'Administrator'"))
              .toString();
    // The stored administrator password is a hash that PasswordHash::verify accepts only for the
    // exact default, with the same letter case.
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
    // Fills the new file with 300 demo items, so the check below can report that row count.
    const ToolRun demo = tool({ "demo", path, "--items", "300", "--seed", "9" });
    ASSERT_EQ(demo.exitCode, 0) << demo.out.toStdString();

    const ToolRun good = tool({ "check", path });
    EXPECT_EQ(good.exitCode, 0) << good.out.toStdString();
    EXPECT_TRUE(good.out.contains(QStringLiteral("qryItemInOrOut present")));
    EXPECT_TRUE(good.out.contains(QStringLiteral("rows ItemMaster: 300")));

    // A wrong password on standard input makes check fail; --password-fd 0 reads the same standard
    // input as --password-stdin.
    EXPECT_NE(tool({ "check", path, "--password-stdin" }, "wrong\n").exitCode, 0);
    EXPECT_EQ(tool({ "check", path, "--password-fd", "0" }, "Pl4nt-key\n").exitCode, 0);

    // Damage pages in the middle of the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites three 4096-byte blocks starting at the middle of the file with filler bytes.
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
        // Dropping one stored view is enough to make check report the file as an older data
        // format.
        db.executeNative(QStringLiteral("DROP VIEW qryItemInOrOut"));
    }
    const ToolRun old = tool({ "check", path });
    EXPECT_NE(old.exitCode, 0);
    EXPECT_TRUE(old.out.contains(QStringLiteral("older data format")));
}

// Passwords come on the standard input or a file descriptor, one line each, the database
// password first; given as arguments (visible in the process list) they are refused.
TEST(DataTool, PasswordsAreReadNeverTakenAsArguments)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p.mdb");
    // Each refused call must exit with 64, print the quoted reason, and create no file at path.
    const struct {
        QStringList arguments;
        const char *says;
    } refused[] = {
        { { "new", path, "--password", "Pl4nt-key" }, "--password is refused" },
        { { "new", path, "--admin-password", "s3cret" }, "--admin-password is refused" },
        { { "check", path, "--password=Pl4nt-key" }, "--password is refused" },
        { { "new", path, "--password-fd", "x" }, "--password-fd takes a file descriptor" },
        { { "new", path, "--admin-password-fd", "77" },
            "no password line to read on file descriptor 77" },
        { { "new", path, "--password-stdin", "--admin-password-stdin" },
            "no password line to read on file descriptor 0" },
    };
    for (const auto &c : refused) {
        const ToolRun run = tool(c.arguments, "Pl4nt-key\n");
        EXPECT_EQ(run.exitCode, 64) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.says))) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Both descriptors are the same standard input, so the lines are taken in order: the database
    // password first, then the administrator's, whose whole line, space included, is the password.
    const ToolRun made = tool(
        { "new", path, "--password-stdin", "--admin-password-fd", "0", "--admin-name", "Boss" },
        "Pl4nt-key\ns3cret admin\n");
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();
    EXPECT_EQ(
        DataFile::readPassword(dir.path() + QStringLiteral("/p.ini")), QStringLiteral("Pl4nt-key"));
    Database db;
    db.open(path, QStringLiteral("Pl4nt-key"));
    const QString hash
        = db.scalar(QStringLiteral("SELECT Password FROM UserList WHERE UserName = 'Boss'"))
              .toString();
    EXPECT_TRUE(PasswordHash::verify(hash, QStringLiteral("s3cret admin")));
}

// A core dump would hold the passwords the tool reads: it forbids them before reading any.
TEST(DataTool, ForbidsCoreDumps)
{
    // The tool is started by hand rather than through tool, so it can be caught while it waits on
    // standard input.
    QTemporaryDir dir;
    QProcess process;
    process.start(
        qEnvironmentVariable("CALIDORA_BINARY_DIR") + QStringLiteral("/bin/calidora-data"),
        { "check", dir.path() + QStringLiteral("/x.mdb"), "--password-stdin" });
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(300); // it now waits for the password
    QFile limits(QStringLiteral("/proc/%1/limits").arg(process.processId()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(limits.readAll());
    // Closing standard input lets the waiting tool end before the test finishes.
    process.closeWriteChannel();
    process.waitForFinished();
    // The pattern needs both the soft and the hard core file size limits to be 0.
    static const QRegularExpression core(QStringLiteral("Max core file size +0 +0 "));
    EXPECT_TRUE(text.contains(core)) << text.toStdString();
}

TEST(DataTool, BadArgumentsAreRefusedWithUsage)
{
    // A non-numeric item count, an unknown command and no arguments at all each get exit code 64.
    EXPECT_EQ(tool({ "demo", "/tmp/x.mdb", "--items", "many" }).exitCode, 64);
    EXPECT_EQ(tool({ "frobnicate", "/tmp/x.mdb" }).exitCode, 64);
    EXPECT_EQ(tool({}).exitCode, 64);
}
