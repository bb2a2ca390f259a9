#include "TestSettings.h"

#include "IniFile.h"
#include "Passwords.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(IniFile, ReadsWithPrivateProfileRules)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.ini";
    writeFile(path,
        "; comment\r\n[Company Information]\r\n  companyname = Acme Ltd   \r\n"
        "Quoted=\"  padded  \"\r\n[Other]\r\nCompanyName=Wrong\r\n"
        "Long="
            + QByteArray(600, 'x') + "\r\n");
    struct Case {
        const char *section;
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        { "Company Information", "CompanyName", "Acme Ltd" },
        { "COMPANY INFORMATION", "COMPANYNAME", "Acme Ltd" },
        { "Company Information", "Quoted", "  padded" },
        { "Other", "CompanyName", "Wrong" },
        { "Company Information", "Missing", "dflt" },
        { "No Such Section", "CompanyName", "dflt" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(inistring("Read", c.key, "dflt", c.section, path), c.expected) << c.key;
    // Whole lines are read: nothing is cut from a long value.
    EXPECT_EQ(inistring("Read", "Long", "", "Other", path), QString(600, u'x'));
    EXPECT_EQ(inistring("Read", "CompanyName", "dflt", "Any", dir.path() + "/none.ini"), "dflt");
}

// The encoded database password grows with the password (up to 32 characters per character):
// long ones must read back whole, every time.
TEST(IniFile, LongEncodedPasswordsReadBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.ini";
    for (int length : { 1, 15, 16, 17, 40, 200 }) {
        const QString password = QString(length, u'k');
        for (int attempt = 0; attempt < 20; ++attempt) {
            ASSERT_EQ(
                inistring("Write", "Summary Info", EncodePassword(password), "Calidora", path),
                "1");
            EXPECT_EQ(
                DecodePassword(inistring("Read", "Summary Info", "", "Calidora", path)), password)
                << length;
        }
    }
}

// Found by fuzzing: a name with blanks around it was written as typed but looked for without
// them, so it never read back and every write added another line.
TEST(IniFile, NamesWithSurroundingBlanksReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.ini";
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(inistring("Write", " Avoid Holidays ", QString::number(i), " Date ", path), "1");
    EXPECT_EQ(inistring("Read", "avoid holidays", "", "date", path), "1");
    EXPECT_EQ(readAll(path), "[Date]\r\nAvoid Holidays=1\r\n");
    // Names that would not read back (a key taken for a section or a comment, control
    // characters, a byte order mark) are refused and change nothing.
    const std::pair<QString, QString> refused[]
        = { { "Date", "[Key]" }, { "Date", " ;Key" }, { "Date", "Key\x01" }, { "Date\t", "Key" },
              { QString(QChar(0xFEFF)) + "Date", "Key" }, { "Date", "a=b" } };
    for (const auto &[section, key] : refused) {
        IniFile ini(path);
        EXPECT_FALSE(ini.write(section, key, "v")) << key.toStdString();
        EXPECT_EQ(ini.errorString(), QStringLiteral("Invalid section or key name."));
    }
    EXPECT_EQ(readAll(path), "[Date]\r\nAvoid Holidays=1\r\n");
}

TEST(IniFile, WriteKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/t.ini";
    const QByteArray before = "; made by hand\r\n[date adjustment]\r\navoid holidays=0\r\n"
                              "Unknown=keep me\r\n\r\n[Auditing]\r\nUseAuditTrail=1\r\n";
    writeFile(path, before);
    EXPECT_EQ(inistring("Write", "Avoid Holidays", "1", "Date Adjustment", path), "1");
    EXPECT_EQ(inistring("Write", "optDirection Later", "1", "Date Adjustment", path), "1");
    EXPECT_EQ(inistring("Write", "CompanyName", "Acme", "Company Information", path), "1");
    EXPECT_EQ(readAll(path),
        "; made by hand\r\n[date adjustment]\r\navoid holidays=1\r\n"
        "Unknown=keep me\r\noptDirection Later=1\r\n\r\n[Auditing]\r\n"
        "UseAuditTrail=1\r\n[Company Information]\r\nCompanyName=Acme\r\n");
}

TEST(IniFile, NewFileAndLineEndsOfAnExistingFile)
{
    QTemporaryDir dir;
    const QString fresh = dir.path() + "/new.ini";
    EXPECT_EQ(inistring("Write", "Key", "v", "Section", fresh), "1");
    EXPECT_EQ(readAll(fresh), "[Section]\r\nKey=v\r\n");

    const QString unix = dir.path() + "/unix.ini";
    writeFile(unix, "[A]\nx=1");
    EXPECT_EQ(inistring("Write", "y", "2", "A", unix), "1");
    EXPECT_EQ(readAll(unix), "[A]\nx=1\ny=2");
}

TEST(IniFile, RefusedWriteIsReportedAndChangesNothing)
{
    TestSettings t;
    t.start();
    const QString path = t.dataFolder() + "/t.ini";
    writeFile(path, "[NotificationOptions]\r\nEMsg=old\r\n");
    // A line break would let the value pose as further keys of the file.
    EXPECT_EQ(inistring("Write", "EMsg", "Hi\r\n[Calidora]\r\nSummary Info=1",
                  "NotificationOptions", path),
        "0");
    EXPECT_EQ(readAll(path), "[NotificationOptions]\r\nEMsg=old\r\n");
    ASSERT_NE(t.ui.lastMessage(), nullptr);
    EXPECT_EQ(t.ui.lastMessage()->procedure, "inistring");

    t.ui.clear();
    EXPECT_EQ(inistring("Write", "Key", "v", "S", t.dir.path() + "/missing/folder/t.ini"), "0");
    ASSERT_NE(t.ui.lastMessage(), nullptr);
    EXPECT_EQ(t.ui.lastMessage()->procedure, "inistring");
    EXPECT_FALSE(QFile::exists(t.dir.path() + "/missing/folder/t.ini"));
}
