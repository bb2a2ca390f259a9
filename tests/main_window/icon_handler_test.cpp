// The icons of a data file: key words and icon files in qryIcons, their audit rows, and the
// working folder the pictures are loaded from.
#include "AuditFixture.h"
#include "DbError.h"
#include "IconHandler.h"
#include "IconImages.h"
#include "IconStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Declaration order matters here: folder reads cache.path() and handler reads folder, so cache
// must stay first; store is a reference into handler and is valid only as long as the fixture
// lives.
struct IconFixture : AuditFixture {
    QTemporaryDir cache;
    QString folder = cache.path() + QStringLiteral("/icons/work");
    IconHandler handler { db, folder };
    IconStore &store = handler.store();

    // An ".ico" file outside the data file, with bytes of its own.
    QString icoFile(const QString &name, quint32 colour = 0x112233)
    {
        // The source file sits beside the icons folder, not inside it. Two calls with the same
        // colour give identical bytes, so pass another colour when bytes must differ.
        const QString path = cache.path() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(IconImages::icoFile(IconShape::Diamond, colour));
        return path;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array, so comparing it with stored bytes
        // fails the expectation instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList auditRows()
    {
        QStringList rows;
        // Rows come back in Audit ID order, each flattened to its six fields joined by '|', for
        // example "Add|Keyword|Wrench|N/A|N/A|N/A", which is the form the tests compare against.
        const auto rs = db.openRecordset(
            QStringLiteral("SELECT Action, [Table Name], [Record ID], [Field Name], "
                           "[Old Value], [New Value] FROM [Audit Trail] ORDER BY [Audit ID]"),
            RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < 6; ++i)
                values.append(rs->value(i).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }
    QStringList keyWords()
    {
        QStringList list;
        // Key words are listed in store.rows() order, which the tests treat as the order the icons
        // are loaded in.
        for (const IconRow &row : store.rows())
            list.append(row.keyWord);
        return list;
    }
};

// Readable and writable by its owner, by nobody else.
bool ownerOnly(QFile::Permissions permissions)
{
    // Every group and other bit. Any one of them set makes the check fail.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Owner execute is not looked at, so 0600 and 0700 both pass while 0640 fails on the group
    // read bit.
    return (permissions & others) == 0
        && (permissions & (QFile::ReadOwner | QFile::WriteOwner))
        == (QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

TEST(IconStore, ANewIconIsStoredUnchangedWithItsTwoAuditRows)
{
    IconFixture f;
    const QString path = f.icoFile(QStringLiteral("Torque Wrench.ICO"));
    f.handler.IconToDB(path, QStringLiteral("Wrench"));

    // The lower-case lookup still finds the row, while the row keeps the key word in the case it
    // was given.
    const std::optional<IconRow> row = f.store.row(QStringLiteral("wrench"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->keyWord, "Wrench");
    // The stored file name is the source file's own name, with its upper-case extension left as it
    // was.
    EXPECT_EQ(row->fileName, "Torque Wrench.ICO");
    EXPECT_FALSE(row->intrinsic);
    EXPECT_EQ(f.store.bytes(QStringLiteral("Wrench")), IconFixture::bytesOf(path));
    EXPECT_EQ(f.keyWords().last(), "Wrench"); // loaded after the supplied ones
    // The icon row is audited first, with the file name as its record ID, and the key word row
    // second.
    EXPECT_EQ(f.auditRows(),
        QStringList(
            { "Add|Icon|Torque Wrench.ICO|N/A|N/A|N/A", "Add|Keyword|Wrench|N/A|N/A|N/A" }));
}

TEST(IconStore, TwoKeyWordsShowOneIconFileAndDeletingOneLeavesTheOther)
{
    IconFixture f;
    f.handler.IconToDB(f.icoFile(QStringLiteral("Wrench.ico")), QStringLiteral("Wrench"));
    // The second key word points at the icon file already stored, so no new Icon row or picture is
    // added.
    f.store.addKeyWord(QStringLiteral("Spanner"), QStringLiteral("Wrench.ico"));
    EXPECT_EQ(f.store.bytes(QStringLiteral("Spanner")), f.store.bytes(QStringLiteral("Wrench")));
    EXPECT_EQ(f.store.fileNames().count(QStringLiteral("Wrench.ico")), 1);

    f.store.deleteKeyWord(QStringLiteral("Wrench"));
    EXPECT_FALSE(f.store.hasKeyWord(QStringLiteral("Wrench")));
    // The file name survives because Spanner still uses it, and the lookup ignores case.
    EXPECT_TRUE(f.store.hasFileName(QStringLiteral("wrench.ICO")));
    EXPECT_FALSE(f.store.bytes(QStringLiteral("Spanner")).isEmpty());

    // The last key word takes the icon file with it.
    f.store.deleteKeyWord(QStringLiteral("Spanner"));
    EXPECT_FALSE(f.store.hasFileName(QStringLiteral("Wrench.ico")));
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM Icon WHERE IconFileName = ?"),
                  { QStringLiteral("Wrench.ico") }),
        0);
    const QStringList audit = f.auditRows();
    // Rows 0 and 1 come from IconToDB. A deleted key word keeps its old values as ~key word~file
    // name~intrinsic.
    EXPECT_EQ(audit.at(2), "Add|Keyword|Spanner|N/A|N/A|N/A");
    EXPECT_EQ(audit.at(3), "Delete|Keyword|Wrench|N/A|~Wrench~Wrench.ico~False|N/A");
}

TEST(IconStore, SuppliedIconsCanBeNeitherDeletedNorRenamed)
{
    IconFixture f;
    // Each case pairs a change to the supplied Gauge icon with the DbError number it must be
    // refused with.
    const struct {
        std::function<void(IconStore &)> change;
        long number;
    } cases[] = {
        { [](IconStore &s) { s.deleteKeyWord(QStringLiteral("Gauge")); }, 9053 },
        { [](IconStore &s) { s.renameKeyWord(QStringLiteral("Gauge"), QStringLiteral("Dial")); },
            9054 },
    };
    // A change that returns instead of throwing is reported with its expected number. A throw is
    // checked for that number.
    for (const auto &c : cases) {
        try {
            c.change(f.store);
            ADD_FAILURE() << c.number << " not refused";
        } catch (const DbError &e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    EXPECT_TRUE(f.store.row(QStringLiteral("Gauge"))->intrinsic);
    EXPECT_FALSE(f.store.hasKeyWord(QStringLiteral("Dial")));
    // Refused changes leave no audit rows at all.
    EXPECT_TRUE(f.auditRows().isEmpty());
}

TEST(IconStore, KeyWordsAndFileNamesAreComparedAsValuesWithoutRegardToCase)
{
    IconFixture f;
    // Both names contain '%' and '_', which are wildcards in a LIKE pattern.
    f.handler.IconToDB(f.icoFile(QStringLiteral("50%_off.ico")), QStringLiteral("50%_off"));
    const struct {
        const char *keyWord;
        bool found;
    } keyWords[] = {
        { "50%_OFF", true },
        { "50%", false },
        { "5_%_off", false },
        { "%", false },
        { "G*", false },
        { "gauge", true },
        { "Gaug_", false },
    };
    for (const auto &c : keyWords)
        EXPECT_EQ(f.store.hasKeyWord(QString::fromUtf8(c.keyWord)), c.found) << c.keyWord;
    EXPECT_TRUE(f.store.hasFileName(QStringLiteral("GAUGE.ICO")));
    EXPECT_FALSE(f.store.hasFileName(QStringLiteral("%.ico")));
    EXPECT_FALSE(f.store.hasFileName(QStringLiteral("_auge.ico")));
    // A duplicate in another case is refused, and nothing is written.
    EXPECT_THROW(
        f.handler.IconToDB(f.icoFile(QStringLiteral("gauge.ico")), QStringLiteral("New")), DbError);
    EXPECT_THROW(
        f.store.addKeyWord(QStringLiteral("CALIPER"), QStringLiteral("Gauge.ico")), DbError);
    // Only the two rows from the first IconToDB remain, so neither refused call wrote anything.
    EXPECT_EQ(f.auditRows().size(), 2);
}

TEST(IconStore, RenamingAndReplacingAreRecordedAndKeepTheLoadOrder)
{
    IconFixture f;
    f.handler.IconToDB(f.icoFile(QStringLiteral("Wrench.ico")), QStringLiteral("Wrench"));
    f.handler.IconToDB(f.icoFile(QStringLiteral("Probe.ico")), QStringLiteral("Probe"));
    // The old key word is given in lower case and is still found.
    f.store.renameKeyWord(QStringLiteral("wrench"), QStringLiteral("Spanner"));
    const QByteArray replacement = IconImages::icoFile(IconShape::Square, 0x00FF00);
    f.store.replaceIcon(QStringLiteral("Spanner"), replacement);

    const QStringList order = f.keyWords();
    // Spanner stays directly before Probe, so renaming does not move a key word to the end of the
    // load order.
    EXPECT_EQ(order.indexOf(QStringLiteral("Spanner")) + 1, order.indexOf(QStringLiteral("Probe")));
    EXPECT_EQ(f.store.row(QStringLiteral("Spanner"))->fileName, "Wrench.ico");
    EXPECT_EQ(f.store.bytes(QStringLiteral("Spanner")), replacement);
    const QStringList audit = f.auditRows();
    ASSERT_EQ(audit.size(), 6);
    // Rows 0 to 3 come from the two IconToDB calls. The rename records the KeyWord field with its
    // old and new value.
    EXPECT_EQ(audit.at(4), "Edit|Keyword|Wrench|KeyWord|Wrench|Spanner");
    EXPECT_EQ(
        audit.at(5), "Edit|Icon|Spanner|IconBlob|Cannot save binary info|Cannot save binary info");
}

TEST(IconStore, AChangeWhoseAuditRowFailsLeavesNothing)
{
    IconFixture f;
    // The trigger aborts every insert into the audit table, so each audited change must fail.
    f.db.executeNative(
        QStringLiteral("CREATE TRIGGER refuse_audit BEFORE INSERT ON "
                       "\"Audit Trail\" BEGIN SELECT RAISE(ABORT, 'no audit'); END"));
    EXPECT_ANY_THROW(f.handler.IconToDB(f.icoFile(QStringLiteral("Wrench.ico")), "Wrench"));
    EXPECT_ANY_THROW(f.store.addKeyWord(QStringLiteral("Dial"), QStringLiteral("Gauge.ico")));
    // Neither the key word nor its icon row is left behind, so a change and its audit row succeed
    // or fail together.
    EXPECT_FALSE(f.store.hasKeyWord(QStringLiteral("Wrench")));
    EXPECT_FALSE(f.store.hasFileName(QStringLiteral("Wrench.ico")));
    EXPECT_FALSE(f.store.hasKeyWord(QStringLiteral("Dial")));
}

TEST(IconHandler, LoadImageListWritesTheIconFilesUnchangedIntoAFolderOfTheUserAlone)
{
    IconFixture f;
    // False asks for no forced rewrite; the first load still writes every file because the folder
    // does not exist yet.
    const QList<IconFile> files = f.handler.LoadImageList(false);
    // One file for each row, with the "Default" icon first.
    ASSERT_EQ(files.size(), f.store.rows().size());
    EXPECT_EQ(files.first().keyWord, "Default");
    for (const IconFile &file : files) {
        // Every file lies directly in the working folder, with no subfolders.
        EXPECT_EQ(QFileInfo(file.path).absolutePath(), QFileInfo(f.folder).absoluteFilePath());
        EXPECT_EQ(IconFixture::bytesOf(file.path), f.store.bytes(file.keyWord))
            << file.keyWord.toStdString();
        EXPECT_TRUE(ownerOnly(QFileInfo(file.path).permissions())) << file.path.toStdString();
    }
    EXPECT_TRUE(ownerOnly(QFileInfo(f.folder).permissions()));
}

TEST(IconHandler, TheFilesAreWrittenAgainWhenTheyNoLongerMatchOrWhenAsked)
{
    IconFixture f;
    // The first load fills the folder. The later loads test when it is written again.
    f.handler.LoadImageList(false);
    const QString gauge = f.folder + QStringLiteral("/Gauge.ico");
    const auto mark = [&] {
        QFile file(gauge);
        file.open(QIODevice::WriteOnly);
        file.write("mark");
    };
    const auto marked = [&] { return IconFixture::bytesOf(gauge) == "mark"; };

    mark();
    // Only the set of file names is compared, so changed bytes under a known name are left alone.
    f.handler.LoadImageList(false); // same files: kept
    EXPECT_TRUE(marked());
    f.handler.LoadImageList(true);
    EXPECT_FALSE(marked());

    mark();
    // One missing file is a mismatch, and the rewrite also restores the marked Gauge.ico.
    QFile::remove(f.folder + QStringLiteral("/Scale.ico"));
    f.handler.LoadImageList(false);
    EXPECT_FALSE(marked());
    EXPECT_TRUE(QFileInfo::exists(f.folder + QStringLiteral("/Scale.ico")));

    // The whole folder deleted: every file comes back at the next load.
    QDir(f.folder).removeRecursively();
    const QList<IconFile> files = f.handler.LoadImageList(false);
    for (const IconFile &file : files)
        EXPECT_EQ(IconFixture::bytesOf(file.path), f.store.bytes(file.keyWord))
            << file.keyWord.toStdString();

    // A stray file of another name counts as a mismatch too.
    mark();
    QFile stray(f.folder + QStringLiteral("/Stray.ico"));
    stray.open(QIODevice::WriteOnly);
    stray.close();
    QFile::remove(f.folder + QStringLiteral("/Scale.ico"));
    f.handler.LoadImageList(false);
    EXPECT_FALSE(marked());
}

TEST(IconHandler, IconFromDBWritesOneKeyWordsIconAndAnswersItsPath)
{
    IconFixture f;
    // The key word is matched without regard to case and answers the path of its icon file, here
    // Gauge.ico.
    const QString path = f.handler.IconFromDB(QStringLiteral("meter"));
    EXPECT_EQ(QFileInfo(path).fileName(), "Gauge.ico");
    EXPECT_EQ(IconFixture::bytesOf(path), f.store.bytes(QStringLiteral("Gauge")));
    // An unknown key word gives an empty path, and '%' is no wildcard, so "Met%" is unknown too.
    EXPECT_TRUE(f.handler.IconFromDB(QStringLiteral("No such key word")).isEmpty());
    EXPECT_TRUE(f.handler.IconFromDB(QStringLiteral("Met%")).isEmpty());
}

TEST(IconHandler, AnIconFileNameThatIsNoPlainNameIsNeverWritten)
{
    IconFixture f;
    // A data file made elsewhere may hold any name.
    f.db.executeNative(QStringLiteral("INSERT INTO Icon (IconFileName, IconBlob) VALUES (?, ?)"),
        { QStringLiteral("../escaped.ico"), QByteArray("x") });
    f.db.executeNative(
        QStringLiteral("INSERT INTO Keyword (KeyWord, IconFileName) VALUES ('Escape', ?)"),
        { QStringLiteral("../escaped.ico") });
    const QList<IconFile> files = f.handler.LoadImageList(true);
    // The escaped name would have landed one level above the working folder, under the cache's
    // icons directory.
    EXPECT_FALSE(QFileInfo::exists(f.cache.path() + QStringLiteral("/icons/escaped.ico")));
    for (const IconFile &file : files)
        EXPECT_NE(file.keyWord, "Escape");
    EXPECT_TRUE(f.handler.IconFromDB(QStringLiteral("Escape")).isEmpty());
    const struct {
        const char *name;
        bool plain;
    } names[] = { { "Gauge.ico", true }, { "..", false }, { ".", false }, { "a/b.ico", false },
        { "a\\b.ico", false }, { "", false }, { "%_*.ico", true } };
    for (const auto &c : names)
        EXPECT_EQ(IconHandler::isPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST(IconHandler, EachDataFileHasAWorkingFolderOfItsOwnInTheUsersCache)
{
    // Data files in different folders get different working folders.
    const QString a = IconHandler::defaultFolder(QStringLiteral("/data/a/calidora.mdb"));
    const QString b = IconHandler::defaultFolder(QStringLiteral("/data/b/calidora.mdb"));
    EXPECT_NE(a, b);
    // The path is normalised first, so a ".." detour to the same file gives the same folder.
    EXPECT_EQ(a, IconHandler::defaultFolder(QStringLiteral("/data/a/../a/calidora.mdb")));
    // The folder lies under the cache home taken from the environment, not under the system
    // temporary path.
    EXPECT_TRUE(a.startsWith(qEnvironmentVariable("XDG_CACHE_HOME"))) << a.toStdString();
    EXPECT_FALSE(a.startsWith(QDir::tempPath() + QStringLiteral("/Calidora")));
}
