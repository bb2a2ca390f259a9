// Opening, keying, locking, re-keying and compacting real SQLCipher files.
#include "EngineFixture.h"
#include "QueryDef.h"
#include "Transaction.h"
#include "Workspace.h"

#include <QFile>

namespace
{
// Reads up to n bytes from the start of the file. It returns an empty array if the file can't be
// opened, so callers that check the size also catch a missing file.
QByteArray head(const QString &path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The scalar is converted with toInt, so a null or invalid result counts as 0.
int countOf(Database &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}
} // namespace

class EngineOpen : public EngineFixture
{
};

TEST(EngineLinkage, ProgramDoesNotLoadThePlainSqliteLibrary)
{
    // /proc/self/maps lists every file mapped into this process on Linux. The test requires the
    // SQLCipher library to be mapped and the plain SQLite library not to be. The search text
    // libsqlite3 does not occur inside libsqlcipher, so the two checks don't overlap.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray text = maps.readAll();
    EXPECT_FALSE(text.contains("libsqlite3")) << "libsqlite3 is loaded: files would be plain";
    EXPECT_TRUE(text.contains("libsqlcipher"));
}

TEST_F(EngineOpen, DataFileIsEncrypted)
{
    makeSchema();
    db.execute(
        QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (1, 'Caliper')"));
    db.close();
    // A plain SQLite file begins with the 16-byte header "SQLite format 3" followed by a zero
    // byte. An encrypted file must not, and the inserted text must not appear anywhere in its
    // first 64 KiB (1 << 16 bytes).
    const QByteArray start = head(path, 16);
    ASSERT_EQ(start.size(), 16);
    EXPECT_FALSE(start.startsWith("SQLite format 3"));
    EXPECT_FALSE(head(path, 1 << 16).contains("Caliper"));
}

TEST_F(EngineOpen, OpenFailuresHaveTheirNumbers)
{
    makeSchema();
    db.close();
    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // A wrong password, an empty password, and a file of 4096 'x' bytes all give
    // NotAValidPassword, so a file that is not a database is reported like a bad key. Only an
    // absent file gives FileNotFound.
    const struct {
        QString path;
        QString password;
        long number;
    } cases[] = {
        { path, QStringLiteral("wrong"), DbError::NotAValidPassword },
        { path, QString(), DbError::NotAValidPassword },
        { junk.fileName(), password, DbError::NotAValidPassword },
        { dir.filePath(QStringLiteral("missing.mdb")), password, DbError::FileNotFound },
    };
    for (const auto &c : cases) {
        Database other;
        EXPECT_EQ(errorOf([&] { other.open(c.path, c.password); }), c.number)
            << c.path.toStdString();
        // A failed open must leave the Database closed, not half open.
        EXPECT_FALSE(other.isOpen());
    }
    Database good;
    good.open(path, password);
    // The lowercase name still finds ItemMaster, so hasTable matches names without regard to case.
    EXPECT_TRUE(good.hasTable(QStringLiteral("itemmaster")));
}

TEST_F(EngineOpen, CreatingOverAnExistingFileIsRefused)
{
    Database other;
    // An existing path is refused, and so is an empty password even on a new path.
    EXPECT_EQ(errorOf([&] { other.create(path, password); }), DbError::AlreadyExists);
    EXPECT_EQ(
        errorOf([&] { other.create(dir.filePath("x.mdb"), QString()); }), DbError::InvalidArgument);
}

TEST_F(EngineOpen, ExclusiveOpenLocksOthersOut)
{
    makeSchema();
    db.close();
    Database first;
    // The third argument asks for an exclusive open. While it is held, the second Database is
    // refused both a shared and an exclusive open.
    first.open(path, password, true);
    Database second;
    EXPECT_EQ(errorOf([&] { second.open(path, password); }), DbError::OpenedExclusively);
    EXPECT_EQ(errorOf([&] { second.open(path, password, true); }), DbError::OpenedExclusively);
    // The holder keeps working.
    first.execute(QStringLiteral("INSERT INTO Status VALUES ('Lost')"));
    first.close();
    second.open(path, password);
    Database third;
    third.open(path, password); // shared opens live side by side
    // makeSchema leaves two Status rows, as the password test below counts, and the holder's
    // 'Lost' makes 3. This shows its work survived the close.
    EXPECT_EQ(countOf(third, QStringLiteral("SELECT Count(*) FROM Status")), 3);
}

TEST_F(EngineOpen, NewPasswordNeedsExclusiveOpenAndTheOldPassword)
{
    makeSchema();
    // Changing the password is refused on a shared open. It needs an exclusive open and the
    // correct old password.
    EXPECT_EQ(errorOf([&] { db.newPassword(password, QStringLiteral("n")); }),
        DbError::SharedPasswordChange);
    db.close();
    db.open(path, password, true);
    EXPECT_EQ(errorOf([&] { db.newPassword(QStringLiteral("nope"), QStringLiteral("n")); }),
        DbError::NotAValidPassword);
    // The new password contains a space and an apostrophe, so these characters must reach the key
    // unchanged. Afterwards the old password no longer opens the file.
    db.newPassword(password, QStringLiteral("n3w p'word"));
    db.close();
    Database other;
    EXPECT_EQ(errorOf([&] { other.open(path, password); }), DbError::NotAValidPassword);
    other.open(path, QStringLiteral("n3w p'word"));
    EXPECT_EQ(countOf(other, QStringLiteral("SELECT Count(*) FROM Status")), 2);
}

TEST_F(EngineOpen, CompactionKeepsRowsSchemaAndVersion)
{
    makeSchema();
    // The user version is set so the check below can show it survives compaction.
    db.setUserVersion(300);
    {
        // The 201 inserts run inside one transaction and are committed together.
        Transaction t(db);
        for (int i = 1; i <= 200; ++i)
            db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status) "
                                      "VALUES (?, ?, 'Active')"),
                { i, QStringLiteral("Item %1").arg(i) });
        db.execute(
            QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (5, #1/2/2024#)"));
        t.commit();
    }
    // Deleting items 101 to 200 leaves 100 rows. Their freed space is what compaction is for.
    db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] > 100"));
    const QString target = dir.filePath(QStringLiteral("TempData.mdb"));
    db.close();
    // compact copies the closed file to target and re-keys it from password to the fourth
    // argument. A second compaction onto the now-existing target is refused with AlreadyExists.
    Database::compact(path, target, password, QStringLiteral("other"));
    EXPECT_EQ(errorOf([&] { Database::compact(path, target, password, password); }),
        DbError::AlreadyExists);
    EXPECT_FALSE(head(target, 16).startsWith("SQLite format 3"));
    Database copy;
    copy.open(target, QStringLiteral("other"));
    EXPECT_EQ(copy.userVersion(), 300);
    EXPECT_EQ(countOf(copy, QStringLiteral("SELECT Count(*) FROM ItemMaster")), 100);
    EXPECT_EQ(countOf(copy, QStringLiteral("SELECT Count(*) FROM History")), 1);
    // The copy keeps the stored queries and the History_Item index, and qryPastDue still counts
    // the one History row.
    EXPECT_EQ(copy.queryNames(), (QStringList { "qryItems", "qryPastDue", "qryUserFields" }));
    EXPECT_EQ(countOf(copy, QStringLiteral("SELECT Count(*) FROM qryPastDue")), 1);
    EXPECT_EQ(countOf(copy,
                  QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type='index' "
                                 "AND name='History_Item'")),
        1);
    // Relationships still hold in the copy.
    EXPECT_EQ(errorOf([&] {
        // Item 5 has a History row, so deleting it must fail. This shows the copy still enforces
        // the relationship.
        copy.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] = 5"));
    }),
        DbError::RelatedRecordsExist);
}

TEST_F(EngineOpen, TransactionGuardRollsBackUnlessCommitted)
{
    makeSchema();
    try {
        // The inner transaction commits only into the outer one. The duplicate 'Active', which
        // makeSchema already inserted, throws before t.commit. The guard's destructor then rolls
        // back both One and Two, leaving the depth at 0 and the count at 2.
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO Status VALUES ('One')"));
        {
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO Status VALUES ('Two')"));
            inner.commit();
        }
        db.execute(QStringLiteral("INSERT INTO Status VALUES ('Active')")); // duplicate
        t.commit();
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbError::DuplicateKey);
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT Count(*) FROM Status")), 2);
    {
        // A guard that is committed keeps its row, which makes 3.
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO Status VALUES ('Three')"));
        t.commit();
    }
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT Count(*) FROM Status")), 3);
}

TEST_F(EngineOpen, WorkspaceOpensWithConnectText)
{
    makeSchema();
    db.close();
    auto ws = Workspace::createWorkspace();
    EXPECT_EQ(ws->userName(), QStringLiteral("admin"));
    // The password is passed in connect text after ;PWD=. tableNames lists the user tables in name
    // order.
    Database &opened = ws->openDatabase(path, false, false, QStringLiteral(";PWD=") + password);
    EXPECT_EQ(
        opened.tableNames(), (QStringList { "Audit Trail", "History", "ItemMaster", "Status" }));
    EXPECT_EQ(ws->databaseCount(), 1);
    // A bad password in the connect text is refused just as by Database::open.
    EXPECT_EQ(errorOf([&] { ws->openDatabase(path, false, false, QStringLiteral(";PWD=bad")); }),
        DbError::NotAValidPassword);
    auto rs = opened.openRecordset(QStringLiteral("Status"));
    // Closing the workspace closes its databases, so a recordset opened through it afterwards
    // raises ObjectClosed.
    ws->close();
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), DbError::ObjectClosed);
}

TEST_F(EngineOpen, ReadOnlyOpenRefusesWrites)
{
    makeSchema();
    db.close();
    // The fourth argument opens the file read-only. Writes by statement are refused, and even a
    // dynaset reports itself not updatable and refuses edit.
    db.open(path, password, false, true);
    EXPECT_EQ(
        errorOf([&] { db.execute(QStringLiteral("DELETE FROM Status")); }), DbError::ReadOnly);
    auto rs = db.openRecordset(QStringLiteral("Status"), RecordsetType::Dynaset);
    EXPECT_FALSE(rs->isUpdatable());
    EXPECT_EQ(errorOf([&] { rs->edit(); }), DbError::ReadOnly);
}

TEST_F(EngineOpen, RecordsetsOfAFileOpenedBeforeStayClosed)
{
    makeSchema();
    auto rs = db.openRecordset(QStringLiteral("Status"));
    const QString second = dir.filePath(QStringLiteral("second.mdb"));
    // create on an open Database moves it to the new file. Recordsets of the previous file are
    // closed rather than left reading it.
    db.create(second, password);
    db.executeNative(QStringLiteral("CREATE TABLE Status (Status TEXT(20) PRIMARY KEY)"));
    EXPECT_EQ(errorOf([&] { rs->value(0); }), DbError::ObjectClosed);
    EXPECT_EQ(db.path(), second);
    // The new file's Status table is empty, so the recordset reads the new file, not the old one.
    EXPECT_EQ(db.openRecordset(QStringLiteral("Status"))->recordCount(), 0);
}
