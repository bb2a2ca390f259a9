/*
 * Unit tests for the shared helpers: quoting and bracketing text, null and empty conversion, date
 * strings, path shortening, whole-number input checks, shell launch failures, file copying and
 * folders, settings-backed registry reads and sounds, the logon name and disabling core dumps.
 * Tests that touch the user interface start a TestSettings run. Its ui recorder keeps messages,
 * sounds, shell calls and help requests instead of showing them, so assertions read what would
 * have appeared.
 */
#include "TestSettings.h"

#include "CoreDumps.h"
#include "Helpers.h"
#include "Messages.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

TEST(TextHelpers, DoubleApostrophes)
{
    // Each apostrophe is doubled, including in an all-apostrophe text, and an empty text stays
    // empty.
    const std::pair<QString, QString> cases[] = { { "", "" }, { "'", "''" },
        { "O'Brien", "O''Brien" }, { "''", "''''" }, { "plain", "plain" } };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(DoubleApostrophes(in), out) << in.toStdString();
}

TEST(TextHelpers, BracketName)
{
    // A name already in brackets or without a blank is returned as given. A name with a blank is
    // wrapped once.
    const std::pair<QString, QString> cases[]
        = { { "Status", "Status" }, { "[Item No]", "[Item No]" }, { "Item No", "[Item No]" },
              { "Date Due", "[Date Due]" }, { "", "" } };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(BracketName(in), out) << in.toStdString();
}

TEST(TextHelpers, NullAndEmpty)
{
    EXPECT_TRUE(NullIfEmpty(QVariant()).isNull());
    EXPECT_TRUE(NullIfEmpty(QString("")).isNull());
    EXPECT_EQ(NullIfEmpty(QString("x")), QVariant(QString("x")));
    // A non-text value comes back as its text, so the number 12 becomes the string "12".
    EXPECT_EQ(NullIfEmpty(12), QVariant(QString("12")));
    EXPECT_EQ(EmptyIfNull(QVariant()), "");
    EXPECT_EQ(EmptyIfNull(QString("abc")), "abc");
}

TEST(TextHelpers, DateForms)
{
    // The SQL form puts the month first without leading zeros between # marks. The report form is
    // a Date call with year, month and day and a blank at each end.
    EXPECT_EQ(SqlDate(QDate(2006, 3, 5)), "#3/5/2006#");
    EXPECT_EQ(SqlDate(QDate(2009, 12, 31)), "#12/31/2009#");
    EXPECT_EQ(ReportDate(QDate(2006, 3, 5)), " Date(2006, 3, 5) ");
}

TEST(TextHelpers, ShortenPath)
{
    struct Case {
        QString path;
        int n;
        QString expected;
    };
    const Case cases[] = {
        { "/home/user/projects/calidora/db/data.mdb", 20, "/ho.../db/data.mdb" },
        { "C:\\Program Files\\Calidora\\db\\data.mdb", 20, "C:\\...\\db\\data.mdb" },
        { "/short/path.mdb", 20, "/short/path.mdb" },
        { "/home/user/projects/calidora/db/data.mdb", 40,
            "/home/user/projects/calidora/db/data.mdb" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortenPath(c.path, c.n), c.expected) << c.path.toStdString();
}

TEST(InputChecks, PosIntCheckOrderOfTests)
{
    // With maximum 9 and minimum 0, the cases show the order of checks. A value too large gives
    // 9058. A negative value gives 9090, even -1.5, so the sign is checked before the fraction. An
    // empty text gives 9061, and any other non-whole text gives 9105. Surrounding blanks pass.
    const std::pair<QString, long> cases[]
        = { { "0", 0 }, { "9", 0 }, { "10", 9058 }, { "-1", 9090 }, { "1.5", 9105 }, { "x", 9105 },
              { "", 9061 }, { "-1.5", 9090 }, { " 5 ", 0 } };
    for (const auto &[text, id] : cases)
        EXPECT_EQ(PosIntCheck(text, 9, 0), id) << text.toStdString();
}

// Texts a conversion to a floating-point number would read (as NaN, an exponent, a
// hexadecimal number or infinity) are no whole numbers: callers take the checked text for one.
TEST(InputChecks, OnlyDigitsAreWholeNumbers)
{
    // Leading zeros and surrounding blanks pass. 1827 is the largest value allowed and 1828 is one
    // over. A plus sign is refused like any other non-digit.
    const std::pair<QString, long> cases[] = { { "nan", 9105 }, { "NaN", 9105 }, { "1e1", 9105 },
        { "1e3", 9105 }, { "1E3", 9105 }, { "inf", 9105 }, { "0x10", 9105 }, { "1 2", 9105 },
        { "+5", 9105 }, { "5e-1", 9105 }, { " 12 ", 0 }, { "007", 0 }, { "1827", 0 },
        { "1828", 9058 }, { "-3", 9090 }, { "2.5", 9105 } };
    for (const auto &[text, id] : cases)
        EXPECT_EQ(PosIntCheck(text, 1827, 1), id) << text.toStdString();
}

TEST(InputChecks, IsPosIntOKShowsTheMessage)
{
    TestSettings t;
    t.start();
    EXPECT_TRUE(IsPosIntOK("9", 9, 0));
    EXPECT_TRUE(t.ui.shown().isEmpty());
    EXPECT_FALSE(IsPosIntOK("10", 9, 0));
    // The fourth argument becomes the message's procedure. Without it the procedure is Input Box
    // and the module IsPosIntOK, as checked below.
    EXPECT_FALSE(IsPosIntOK("", 9, 0, "txtBackups"));
    const auto shown = t.ui.shownOf(UiKind::Message);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].report.number, 9058);
    EXPECT_EQ(shown[0].report.description,
        "10 is an invalid entry, entry must be an integer from 0 to 9.");
    EXPECT_EQ(shown[0].report.procedure, "Input Box");
    EXPECT_EQ(shown[0].report.module, "IsPosIntOK");
    EXPECT_EQ(shown[0].report.style, quint32(MsgExclamation | MsgNoLog));
    EXPECT_EQ(shown[1].report.description, "This value cannot be null.");
    EXPECT_EQ(shown[1].report.procedure, "txtBackups");
    // These messages carry MsgNoLog, so no log file is created.
    EXPECT_FALSE(QFile::exists(t.dataFolder() + "/Calidora.Log"));
}

TEST(Shell, RunMapsShellFailuresToMessages)
{
    struct Case {
        int shell;
        long id;
        const char *text;
    };
    // Each listed shell result maps to message id 400 plus that result, e.g. 2 to 402, and 0 to
    // 400. Every case starts a fresh TestSettings, so the last message belongs to that run.
    const Case cases[] = { { 2, 402, "The specified file was not found." },
        { 3, 403, "The specified path was not found." },
        { 31, 431,
            "There is no application associated with the given file name "
            "extension." },
        { 0, 400, "The operating system is out of memory or resources." },
        { 1, 401, "Unspecified Error" } };
    for (const Case &c : cases) {
        TestSettings t;
        t.start();
        t.ui.answerShell(c.shell);
        ::Run("/no/such/file.pdf");
        ASSERT_EQ(t.ui.shownOf(UiKind::Shell).size(), 1);
        EXPECT_EQ(t.ui.shownOf(UiKind::Shell)[0].text, "/no/such/file.pdf");
        const MessageReport *r = t.ui.lastMessage();
        ASSERT_NE(r, nullptr) << c.shell;
        EXPECT_EQ(r->number, c.id);
        EXPECT_EQ(r->description, c.text);
        EXPECT_EQ(r->procedure, "Run");
        EXPECT_EQ(r->style & 0x70u, 0u);
        EXPECT_TRUE(r->style & MsgNoLog);
    }
    TestSettings t;
    t.start();
    // With a shell result of 33 no message is shown for the launch.
    t.ui.answerShell(33);
    ::Run("https://www.calidora.example");
    EXPECT_TRUE(t.ui.messageIds().isEmpty());
}

TEST(Files, CopyFileToReplacesOrReports)
{
    TestSettings t;
    t.start();
    const QString source = t.dir.path() + "/a.mdb";
    const QString target = t.dir.path() + "/b.bak";
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("new");
    s.close();
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // An existing target is overwritten with the source's bytes and no message appears.
    EXPECT_TRUE(CopyFileTo(source, target));
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "new");
    EXPECT_TRUE(t.ui.messageIds().isEmpty());

    // A missing source fails with message 9080 and leaves the earlier copy in place.
    EXPECT_FALSE(CopyFileTo(t.dir.path() + "/missing.mdb", target));
    ASSERT_EQ(t.ui.messageIds(), QList<long> { 9080 });
    EXPECT_EQ(t.ui.lastMessage()->description, "Error backing up file");
    EXPECT_EQ(t.ui.lastMessage()->style, quint32(MsgExclamation | MsgNoLog));
    EXPECT_TRUE(QFile::exists(target));
}

TEST(Files, ExistenceAndFolders)
{
    TestSettings t;
    t.start();
    // FileExists is true for a folder too and false for an empty path.
    EXPECT_TRUE(FileExists(t.dataFolder()));
    EXPECT_TRUE(FolderExists(t.dataFolder()));
    EXPECT_FALSE(FileExists(t.dataFolder() + "/nothing"));
    EXPECT_FALSE(FileExists(""));
    const QString nested = t.dataFolder() + "/Backups/Old";
    EXPECT_TRUE(MakeDirIfNotExist(nested));
    EXPECT_TRUE(FolderExists(nested));
    // Nested folders are created in one call, and a repeat call on an existing folder also returns
    // true.
    EXPECT_TRUE(MakeDirIfNotExist(nested));

    QFile blocker(t.dataFolder() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(FolderExists(blocker.fileName()));
    // A regular file in the way makes folder creation fail with a message under MakeDirIfNotExist.
    EXPECT_FALSE(MakeDirIfNotExist(blocker.fileName() + "/sub"));
    ASSERT_NE(t.ui.lastMessage(), nullptr);
    EXPECT_EQ(t.ui.lastMessage()->procedure, "MakeDirIfNotExist");
}

TEST(System, ReadRegistryAndSounds)
{
    TestSettings t;
    // The first lookup below shows that keys read back case-insensitively, with backslash
    // separators.
    t.storeUser("AppEvents/Schemes/Apps/Calidora/Click/.Current", "/sounds/click.wav");
    t.storeUser("AppEvents/Schemes/Apps/Calidora/Open/.Current", "/sounds/open.wav");
    t.storeUser("Classes/.pdf/Content Type", "application/pdf");
    cApp &app = t.start();
    EXPECT_EQ(ReadRegistry(RegistryRoot::CurrentUser,
                  "appevents\\schemes\\apps\\calidora\\click\\.current", "", "none"),
        "/sounds/click.wav");
    EXPECT_EQ(ReadRegistry(RegistryRoot::CurrentUser, "AppEvents\\Missing", "", "none"), "none");
    EXPECT_EQ(
        ReadRegistry(RegistryRoot::ClassesRoot, ".pdf", "Content Type", "x"), "application/pdf");

    // An event name alone and one that already ends in .Current both find their file, and an event
    // without a stored file plays nothing.
    PlaySound("Click");
    EXPECT_TRUE(t.ui.shownOf(UiKind::Sound).isEmpty()); // sounds are off by default
    app.setUseSounds(true);
    PlaySound("Click");
    PlaySound("Open\\.Current");
    PlaySound("Delete"); // no file for it: nothing plays
    const auto sounds = t.ui.shownOf(UiKind::Sound);
    ASSERT_EQ(sounds.size(), 2);
    EXPECT_EQ(sounds[0].text, "/sounds/click.wav");
    EXPECT_EQ(sounds[1].text, "/sounds/open.wav");

    // Help requests are recorded with their topic number.
    ShowHelp(154);
    ASSERT_EQ(t.ui.shownOf(UiKind::Help).size(), 1);
    EXPECT_EQ(t.ui.shownOf(UiKind::Help)[0].number, 154);
}

TEST(System, LogonName)
{
    // Both variables are saved so the test can restore them at the end.
    const QByteArray user = qgetenv("USER");
    const QByteArray username = qgetenv("USERNAME");
    qputenv("USER", QByteArray(300, 'u'));
    // A 300-character USER is cut to 255 characters.
    EXPECT_EQ(GetLogonName(), QString(255, 'u'));
    qunsetenv("USER");
    // With USER unset, USERNAME is used.
    qputenv("USERNAME", "jdoe");
    EXPECT_EQ(GetLogonName(), "jdoe");
    qputenv("USER", user);
    qputenv("USERNAME", username);
}

// The programs call this at start: no core file, and not dumpable (so not attachable either).
TEST(CoreDumps, AreForbidden)
{
    // Both the soft and hard core-size limits must be zero, and the process must be marked not
    // dumpable.
    ASSERT_TRUE(DisableCoreDumps());
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, 0u);
    EXPECT_EQ(limit.rlim_max, 0u);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}
