// The data-file tool under crashes: a killed "new" or "demo" leaves no half-made file, and
// "check" rolls back the journal of a write cut off by a crash before it judges the file.
#include "DataFile.h"
#include "Database.h"
#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct ToolRun {
    int exitCode = -1; // -1 when the tool was killed
    QString out;
};

ToolRun tool(const QStringList &arguments, int crashAt = 0)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (crashAt > 0)
        environment.insert(QStringLiteral("CALIDORA_CRASH_AT"), QString::number(crashAt));
    process.setProcessEnvironment(environment);
    process.start(
        qEnvironmentVariable("CALIDORA_BINARY_DIR") + QStringLiteral("/bin/calidora-data"),
        arguments);
    process.waitForFinished(120000);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()) };
}

qint64 itemsIn(const QString &path, const QString &password)
{
    Database db;
    db.open(path, password);
    return db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toLongLong();
}

} // namespace

TEST(DataToolCrash, AKilledNewOrDemoLeavesNoHalfMadeFile)
{
    struct Case {
        QStringList arguments;
        qint64 items;
    };
    const QList<Case> cases = {
        { { "new" }, 0 },
        { { "demo", "--items", "40", "--seed", "3" }, 40 },
    };
    for (const Case &c : cases) {
        for (int step = 1; step <= 3; ++step) {
            SCOPED_TRACE(
                c.arguments.first().toStdString() + " killed at step " + std::to_string(step));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("calidora.mdb"));
            const QStringList arguments
                = QStringList { c.arguments.first(), path } + c.arguments.mid(1);
            EXPECT_EQ(tool(arguments, step).exitCode, -1);
            // Either no data file, or a whole one.
            if (QFile::exists(path)) {
                try {
                    EXPECT_EQ(
                        itemsIn(path, DataFile::readPassword(DataFile::iniPathFor(path))), c.items);
                } catch (const DbError &error) {
                    ADD_FAILURE() << "a half-made file is left: " << error.what();
                }
            }
            // Run again, the tool makes the file.
            ASSERT_EQ(tool(arguments).exitCode, 0);
            EXPECT_EQ(itemsIn(path, QStringLiteral("velvet")), c.items);
        }
    }
}

TEST(DataToolCrash, CheckRollsBackTheJournalOfAWriteCutOff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.mdb"));
    ASSERT_EQ(tool({ "demo", path, "--items", "30", "--seed", "2" }).exitCode, 0);
    // A copy of the folder taken in the middle of a large write: what a crash leaves.
    QTemporaryDir crashed;
    {
        Database db;
        db.open(path, QStringLiteral("velvet"));
        // A small cache: changed pages reach the data file before the commit, as in a large
        // write, so that the copy needs the journal to be whole again.
        db.executeNative(QStringLiteral("PRAGMA cache_size=2"));
        db.beginTrans();
        db.execute(QStringLiteral("DELETE FROM History"));
        db.execute(QStringLiteral("DELETE FROM ItemMaster"));
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(dir.filePath(name), crashed.filePath(name)));
        db.rollback();
    }
    ASSERT_TRUE(QFile::exists(crashed.filePath(QStringLiteral("plant.mdb-journal"))));
    const QString copy = crashed.filePath(QStringLiteral("plant.mdb"));
    const ToolRun check = tool({ "check", copy });
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(itemsIn(copy, QStringLiteral("velvet")), 30);
}
