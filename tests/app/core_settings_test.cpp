/*
 * Tests how cApp reads and writes its settings, some in a per-user store and others in an INI file
 * named after the data file and kept in its folder. TestSettings gives each case a fresh data
 * folder and stores. Each start() begins a new run whose cApp reads both stores, and setters write
 * straight back. The cases pin defaults, and how flags, integers, colours, dates and passwords are
 * parsed and limited. They also cover case-insensitive sections and keys, and run-time values that
 * vanish between runs.
 */
#include "TestSettings.h"

#include "IniFile.h"
#include "Passwords.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Returns an empty array when the file cannot be opened, so a missing INI compares unequal to
// expected text.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the whole file; the ASSERT only returns from this helper, so a failed open lets the
// calling test carry on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Settings, DefaultsWithNoIniFile)
{
    TestSettings t;
    cApp &app = t.start();
    EXPECT_EQ(app.DataPath(), t.dataFolder());
    EXPECT_EQ(app.DataFile(), "Calidora.mdb");
    EXPECT_EQ(app.UseSounds(), false);
    EXPECT_EQ(app.InstallationDate(), QDate(1950, 1, 1));
    EXPECT_TRUE(app.ShowToolTips());
    EXPECT_EQ(app.AdvanceWarning(), 0);
    EXPECT_EQ(app.GridAlternateRowColor(), 0xC0FFC0L);
    EXPECT_EQ(app.GridBackground(), 0x80000005L);
    EXPECT_EQ(app.GridStyle(), 2);
    EXPECT_EQ(app.CommandBarStyle(), 1);
    EXPECT_TRUE(app.ConfirmChanges());
    EXPECT_TRUE(app.UseLastFile());
    EXPECT_EQ(app.CrystalReportsPath(), "");
    EXPECT_FALSE(app.DeleteOldItems());
    EXPECT_EQ(app.MinPFCommentLength(), 30);
    EXPECT_EQ(app.CurrencySymbol(), "$");
    EXPECT_EQ(app.NumberofBackupCopies(), 5);
    EXPECT_EQ(app.FormTitle(), "Calibration");
    EXPECT_EQ(app.MemoFieldCaption(), "Comment");
    EXPECT_EQ(app.FormNumber(), "Form Number");
    EXPECT_TRUE(app.ShowCompleted());
    EXPECT_TRUE(app.ShowHistory());
    EXPECT_FALSE(app.OpenedFromMainForm());
    EXPECT_EQ(app.EarlyWarningInterval(), 5);
    EXPECT_EQ(app.Priority(), 3);
    EXPECT_FALSE(app.Receipt());
    EXPECT_EQ(app.EPassword(), "");
    EXPECT_EQ(app.ReportFormat(), 3);
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(app.DayofWeek(day), 1) << day;
    EXPECT_TRUE(app.UseAuditTrail());
    EXPECT_FALSE(app.UseMMYYYYFormat());
    EXPECT_EQ(app.dbPassWord(), ";PWD=");
    // Reading creates no INI file; the data file's place is written back to the user store.
    EXPECT_FALSE(QFile::exists(t.iniFile()));
    EXPECT_EQ(t.userValue("Startup/ApplicationDataPath").toString(), t.dataFolder());
    EXPECT_EQ(t.userValue("Startup/LastFileUsed").toString(), "Calidora.mdb");
}

TEST(Settings, FlagsReadAsAbsoluteNumber)
{
    struct Case {
        const char *stored;
        bool expected;
    };
    // Any nonzero number counts as true whatever its sign, as do True and true; unreadable or
    // empty text reads false. Both stores get the same text so both reading paths are checked.
    const Case cases[] = { { "-1", true }, { "1", true }, { "True", true }, { "true", true },
        { "0", false }, { "False", false }, { "2", true }, { "junk", false }, { "", false } };
    for (const Case &c : cases) {
        // A fresh TestSettings per case keeps one case's stored text from leaking into the next.
        TestSettings t;
        t.storeUser("Startup/PlaySounds", c.stored);
        writeFile(t.iniFile(),
            QByteArray("[Date Adjustment]\r\nAvoid Holidays=") + c.stored
                + "\r\n[Work-days]\r\nDay of Week 3=" + c.stored + "\r\n");
        cApp &app = t.start();
        EXPECT_EQ(app.UseSounds(), c.expected) << c.stored;
        EXPECT_EQ(app.AdjustHolidays(), c.expected) << c.stored;
        EXPECT_EQ(app.DayofWeek(3), c.expected ? 1 : 0) << c.stored;
    }
}

TEST(Settings, IntegersKeepTheirLimits)
{
    struct Case {
        const char *iniSection;
        const char *iniKey;
        Setting setting;
        const char *stored;
        int expected;
    };
    // MinPFCommentLength is held to 0..255, NumberofBackupCopies to at most 9, and surrounding
    // spaces are ignored.
    const Case cases[] = {
        { "CommentLength", "MinPassFailCommentLength", Setting::MinPFCommentLength, "255", 255 },
        { "CommentLength", "MinPassFailCommentLength", Setting::MinPFCommentLength, "300", 255 },
        { "CommentLength", "MinPassFailCommentLength", Setting::MinPFCommentLength, "-4", 0 },
        { "NumberofBackupCopies", "NumberofBackupCopies", Setting::NumberofBackupCopies, "9", 9 },
        { "NumberofBackupCopies", "NumberofBackupCopies", Setting::NumberofBackupCopies, "12", 9 },
        { "EarlyWarningInterval", "EarlyWarningInterval", Setting::EarlyWarningInterval, " 7 ", 7 },
        { "NotificationOptions", "Priority", Setting::Priority, "32767", 32767 },
        // Beyond a 16-bit integer, or not a number: unreadable, so zero.
        { "NotificationOptions", "Priority", Setting::Priority, "32768", 0 },
        { "NotificationOptions", "Priority", Setting::Priority, "abc", 0 },
    };
    for (const Case &c : cases) {
        TestSettings t;
        IniFile(t.iniFile()).write(c.iniSection, c.iniKey, c.stored);
        cApp &app = t.start();
        EXPECT_EQ(app.value(c.setting).toInt(), c.expected) << c.iniKey << " " << c.stored;
    }

    TestSettings t;
    cApp &app = t.start();
    // Setters clamp too, and the clamped value is what reaches the INI file: 12 is stored as 9.
    app.setNumberofBackupCopies(12);
    EXPECT_EQ(app.NumberofBackupCopies(), 9);
    EXPECT_EQ(IniFile(t.iniFile()).read("NumberofBackupCopies", "NumberofBackupCopies", ""), "9");
    // AdvanceWarning tops out at 99.
    app.setAdvanceWarning(150);
    EXPECT_EQ(app.AdvanceWarning(), 99);
}

TEST(Settings, RoundTripThroughBothStores)
{
    struct Case {
        Setting setting;
        QVariant value;
        const char *storedText; // what the store holds afterwards
    };
    // Booleans are not written alike: depending on the setting the store holds 1/0 or True/False,
    // and each form must read back as the same bool.
    const Case cases[] = {
        { Setting::UseSounds, true, "1" },
        { Setting::ShowToolTips, false, "False" },
        { Setting::AdvanceWarning, 14, "14" },
        { Setting::GridAlternateRowColor, QVariant::fromValue(0x00FF00L), "&HFF00" },
        { Setting::InstallationDate, QDate(2006, 3, 5), "3/5/2006" },
        { Setting::ConfirmChanges, false, "0" },
        { Setting::UseLastFile, false, "0" },
        { Setting::CompanyName, QString("Acme Gauges, Inc."), "Acme Gauges, Inc." },
        { Setting::CurrencySymbol, QString("EUR"), "EUR" },
        { Setting::OpenedFromMainForm, true, "True" },
        { Setting::ReportFormat, 1, "1" },
        { Setting::DayofWeek1, false, "0" },
        { Setting::UseMMYYYYFormat, true, "1" },
    };
    for (const Case &c : cases) {
        const SettingDef &def = settingDef(c.setting);
        TestSettings t;
        t.start().setValue(c.setting, c.value);
        // def.store says which store a setting lives in; user-store values are addressed as
        // section/key.
        const QString stored = def.store == SettingStore::User
            ? t.userValue(QString(def.section) + "/" + def.key).toString()
            : IniFile(t.iniFile()).read(def.section, def.key, "<missing>");
        EXPECT_EQ(stored, c.storedText) << def.name;
        // A second start() is a new run, so this reads the value back from storage rather than
        // from the cApp that set it.
        EXPECT_EQ(t.start().value(c.setting), c.value) << def.name;
    }
}

TEST(Settings, SectionsAndKeysIgnoreCaseInBothStores)
{
    TestSettings t;
    // The stored spellings differ in case from what cApp asks for, in both stores.
    t.storeUser("StartUp/playsounds", "1");
    writeFile(t.iniFile(), "; kept comment\r\n[use last file]\r\nUSELASTFILE=0\r\nOther=x\r\n");
    cApp &app = t.start();
    EXPECT_TRUE(app.UseSounds());
    EXPECT_FALSE(app.UseLastFile());

    // Writing must reuse the existing group and key spellings in the user store and rewrite the
    // INI line in place, keeping the comment and the other key.
    app.setUseSounds(false);
    app.setUseLastFile(true);
    QSettings user(t.userFile(), QSettings::IniFormat);
    EXPECT_EQ(user.childGroups(), QStringList { "StartUp" });
    EXPECT_EQ(user.value("StartUp/playsounds").toString(), "0");
    EXPECT_EQ(
        readAll(t.iniFile()), "; kept comment\r\n[use last file]\r\nUSELASTFILE=1\r\nOther=x\r\n");

    // GetSetting/SaveSetting: "FormLocations" and "formlocations" are one section.
    app.SaveSetting("FormLocations", "FormTopfrmRecord", "120");
    app.SaveSetting("formlocations", "FORMTOPFRMRECORD", "240");
    EXPECT_EQ(app.GetSetting("FORMLOCATIONS", "formtopfrmrecord"), "240");
    // A missing key yields the given default.
    EXPECT_EQ(app.GetSetting("FormLocations", "FormLeftfrmRecord", "100"), "100");
}

TEST(Settings, IniFileFollowsTheDataFile)
{
    TestSettings t;
    IniFile(t.iniFile()).write("Company Information", "CompanyName", "First");
    IniFile(t.dataFolder() + "/Other.ini").write("Company Information", "CompanyName", "Second");
    cApp &app = t.start();
    // The INI file takes the data file's name with .ini in place of .mdb, in the data folder, so
    // each data file has its own settings.
    EXPECT_EQ(app.IniFileName(), t.dataFolder() + "/Calidora.ini");
    EXPECT_EQ(app.CompanyName(), "First");

    app.setDataFile("Other.mdb");
    EXPECT_EQ(app.IniFileName(), t.dataFolder() + "/Other.ini");
    EXPECT_EQ(app.DataPathAndFileName(), t.dataFolder() + "/Other.mdb");
    EXPECT_EQ(app.CompanyName(), "Second");

    app.setDataPath("/elsewhere");
    EXPECT_EQ(app.IniFileName(), "/elsewhere/Other.ini");
    EXPECT_EQ(app.DataPathAndFileName(), "/elsewhere/Other.mdb");
    // No INI exists in the new folder, so the company name reads empty.
    EXPECT_EQ(app.CompanyName(), "");

    app.setDataFile("ab");
    // A name under four characters leaves nothing before the extension: 'ab' gives '.ini'.
    EXPECT_EQ(app.IniFileName(), "/elsewhere/.ini");
}

TEST(Settings, EmptyStoredDataFileMeansTheDefault)
{
    TestSettings t;
    // An empty LastFileUsed is treated as unset: the default is used and written back, while the
    // stored path is kept.
    t.storeUser("Startup/LastFileUsed", "");
    t.storeUser("Startup/ApplicationDataPath", "/some/where");
    cApp &app = t.start();
    EXPECT_EQ(app.DataFile(), "Calidora.mdb");
    EXPECT_EQ(app.DataPath(), "/some/where");
    EXPECT_EQ(t.userValue("Startup/LastFileUsed").toString(), "Calidora.mdb");
}

TEST(Settings, PasswordsAreStoredEncoded)
{
    TestSettings t;
    // A hand-made encoding of "velvet" with 10 filler digits per character.
    const QString filler = "1234567890";
    const QString encoded = filler + "118" + filler + "101" + filler + "108" + filler + "118"
        + filler + "101" + filler + "116" + "10" + "98765432109876543210";
    // The database password lives under section calidora, key summary info; 6 characters with 10
    // filler digits make 6 * 13 + 22 = 100 digits.
    IniFile(t.iniFile()).write("calidora", "summary info", encoded);
    cApp &app = t.start();
    EXPECT_EQ(app.DatabasePassword(), "velvet");
    // dbPassWord prefixes ;PWD= to the decoded password.
    EXPECT_EQ(app.dbPassWord(), ";PWD=velvet");

    app.setEPassword("s3cret!");
    const QString stored = IniFile(t.iniFile()).read("NotificationOptions", "EPassword", "");
    // The stored text holds no plain s3cret, yet DecodePassword recovers the password from it.
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_EQ(DecodePassword(stored), "s3cret!");
    EXPECT_EQ(app.EPassword(), "s3cret!");
    app.setDatabasePassword("newpass");
    EXPECT_EQ(app.dbPassWord(), ";PWD=newpass");
    // Both passwords survive into a new run.
    EXPECT_EQ(t.start().EPassword(), "s3cret!");
    EXPECT_EQ(t.start().dbPassWord(), ";PWD=newpass");
}

TEST(Settings, ColoursAndDatesParseBothForms)
{
    TestSettings t;
    // -2147483643 is 0x80000005 read as a signed 32-bit number, and &hff& is the hex form with a
    // case-insensitive prefix and a trailing ampersand; both must parse.
    t.storeUser("Startup/GridBackground", "-2147483643");
    t.storeUser("Startup/GridAlternateRowColor", "&hff&");
    // Stored dates are month/day/year, as RoundTripThroughBothStores writes them.
    t.storeUser("Startup/ApplicationInstallDate", "12/31/2009");
    cApp &app = t.start();
    EXPECT_EQ(app.GridBackground(), 0x80000005L);
    EXPECT_EQ(app.GridAlternateRowColor(), 0xFFL);
    EXPECT_EQ(app.InstallationDate(), QDate(2009, 12, 31));
}

TEST(Settings, RunTimeValuesAreNotStored)
{
    TestSettings t;
    cApp &app = t.start();
    // These setters keep values for the current run only.
    app.setUserName("jdoe");
    app.setUserFullName("Jane Doe");
    app.setUserSecurityLevel("Administrator");
    app.setItemNo(42);
    app.setPastDueCount(7);
    app.setNextActionDue(QDate(2026, 1, 2));
    EXPECT_EQ(app.UserFullName(), "Jane Doe");
    EXPECT_EQ(app.NextActionDue().toDate(), QDate(2026, 1, 2));
    cApp &next = t.start(); // a new run: app is gone
    EXPECT_EQ(next.UserName(), "");
    EXPECT_EQ(next.ItemNo(), 0);
    EXPECT_TRUE(next.NextActionDue().isNull());
}
