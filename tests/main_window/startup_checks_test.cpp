// The start-up checks of the main window: what is shown or asked, in which order, and how the
// settings are mended, over a real settings store and real folders.
#include "Messages.h"
#include "StartupChecks.h"
#include "TestSettings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Files holds calidora.mdb, HiddenFile only a dot-file, SettingsOnly only CALIDORA.INI, and Empty
// nothing.
enum class Folder { Files, HiddenFile, SettingsOnly, Empty };

void fill(const QString &path, Folder folder)
{
    // The folder is made even for Empty, so it exists but holds nothing.
    QDir().mkpath(path);
    const char *name = folder == Folder::Files ? "calidora.mdb"
        : folder == Folder::HiddenFile         ? ".calidora.mdb"
        : folder == Folder::SettingsOnly       ? "CALIDORA.INI"
                                               : nullptr;
    if (!name)
        return;
    QFile file(path + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte, so the file is not empty.
    file.write("x");
}

// Runs the checks in the window's order and notes each step: a notice by its number, "company"
// for the company question, "stop" when the load ends, "help" when the help opens.
QStringList runChecks(StartupChecks &checks, const std::optional<QString> &company)
{
    QStringList steps;
    if (const auto notice = checks.checkDataPath())
        steps << QString::number(notice->id);
    if (checks.companyNameMissing()) {
        steps << QStringLiteral("company");
        // nullopt stands for a cancelled question. The cases expect the company to stay empty
        // then.
        checks.setCompanyName(company);
    }
    if (const auto notice = checks.checkDataFile()) {
        steps << QString::number(notice->id);
        // Returns before the first-use check, so "help" never follows "stop". The "empty data
        // folder" case has first use set and still ends at "stop".
        if (notice->stopsLoad)
            return steps << QStringLiteral("stop");
    }
    if (checks.firstUse())
        steps << QStringLiteral("help");
    return steps;
}

} // namespace

// Settings as a start finds them. The data path is cleared last: settings written without one
// would land beside the root folder.
void prepare(TestSettings &settings, bool dataPathSet, Folder folder, const char *company,
    const char *dataFile, bool firstUse)
{
    cApp &app = settings.start();
    const QString files = settings.dir.path() + QStringLiteral("/files");
    // Without a data path, the files go into the program folder, where the expectations show the
    // checks look instead.
    fill(dataPathSet ? files : app.ProgramFolder(), folder);
    app.setDataPath(dataPathSet ? files : app.ProgramFolder());
    app.setDataFile(QString::fromLatin1(dataFile));
    app.setCompanyName(QString::fromLatin1(company));
    app.SaveSetting(QStringLiteral("StartUp"), QStringLiteral("FirstUse"),
        firstUse ? QStringLiteral("True") : QStringLiteral("False"));
    if (!dataPathSet)
        app.setDataPath(QString());
}

TEST(StartupChecks, DecideWhatIsShownAndMendTheSettings)
{
    const struct {
        const char *name;
        // When false, the checks are expected to fall back to the program folder and store it as
        // the data path.
        bool dataPathSet; // else the program's folder is taken
        Folder folder; // what the data folder holds
        const char *company;
        const char *dataFile;
        bool firstUse;
        std::optional<QString> answer; // to the company question
        // Expected steps in the notation of runChecks. For example, "everything missing" gives
        // 9098, then the company question, then 9100 and "stop", with first use never reached.
        QStringList steps;
        const char *companyAfter;
        const char *dataFileAfter;
    } cases[] = {
        { "all set", true, Folder::Files, "Acme", "calidora.mdb", false, {}, {}, "Acme",
            "calidora.mdb" },
        { "no data path", false, Folder::Files, "Acme", "calidora.mdb", false, {}, { "9098" },
            "Acme", "calidora.mdb" },
        { "no company", true, Folder::Files, "", "calidora.mdb", false, QString("Gauges Ltd"),
            { "company" }, "Gauges Ltd", "calidora.mdb" },
        { "company question cancelled", true, Folder::Files, "", "calidora.mdb", false,
            std::nullopt, { "company" }, "", "calidora.mdb" },
        { "no data file", true, Folder::Empty, "Acme", "", false, {}, { "9099" }, "",
            "calidora.mdb" },
        { "empty data folder", true, Folder::Empty, "Acme", "calidora.mdb", true, {},
            { "9100", "stop" }, "Acme", "calidora.mdb" },
        { "only the settings file", true, Folder::SettingsOnly, "Acme", "calidora.mdb", false, {},
            { "9100", "stop" }, "Acme", "calidora.mdb" },
        { "a hidden file counts", true, Folder::HiddenFile, "Acme", "calidora.mdb", false, {}, {},
            "Acme", "calidora.mdb" },
        { "first use", true, Folder::Files, "Acme", "calidora.mdb", true, {}, { "help" }, "Acme",
            "calidora.mdb" },
        { "everything missing", false, Folder::Empty, "", "calidora.mdb", true, QString("X"),
            { "9098", "company", "9100", "stop" }, "X", "calidora.mdb" },
    };
    // Each case gets fresh settings and folders, so no mended setting leaks into the next case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        prepare(settings, c.dataPathSet, c.folder, c.company, c.dataFile, c.firstUse);
        cApp &app = *settings.app;
        StartupChecks checks(app);
        EXPECT_EQ(runChecks(checks, c.answer), c.steps);
        // After the checks the data path is always set, to the files folder or to the program
        // folder.
        EXPECT_EQ(app.DataPath(),
            c.dataPathSet ? settings.dir.path() + QStringLiteral("/files") : app.ProgramFolder());
        EXPECT_EQ(app.CompanyName(), QString::fromLatin1(c.companyAfter));
        EXPECT_EQ(app.DataFile(), QString::fromLatin1(c.dataFileAfter));
    }
}

// Two StartupChecks run in turn over the same settings. In both cases the first run shows the help
// and the second does not, so the first run is expected to clear first use. The company is asked
// again only when the first question was cancelled.
TEST(StartupChecks, TheNextStartAsksOnlyWhatIsStillMissing)
{
    const struct {
        const char *name;
        std::optional<QString> answer;
        QStringList first;
        QStringList next;
    } cases[] = {
        { "company given", QString("Acme"), { "company", "help" }, {} },
        { "company question cancelled", std::nullopt, { "company", "help" }, { "company" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings settings;
        prepare(settings, true, Folder::Files, "", "calidora.mdb", true);
        StartupChecks first(*settings.app);
        EXPECT_EQ(runChecks(first, c.answer), c.first);
        StartupChecks next(*settings.app);
        EXPECT_EQ(runChecks(next, std::nullopt), c.next);
    }
}

TEST(StartupChecks, NoticesReadAsShown)
{
    TestSettings settings;
    prepare(settings, false, Folder::Empty, "Acme", "", false);
    cApp &app = *settings.app;
    StartupChecks checks(app);
    const auto path = checks.checkDataPath();
    ASSERT_TRUE(path);
    // Notice 9098 is prefixed with the program name and shown with OK only and no log entry.
    EXPECT_EQ(path->text, QStringLiteral("Calidora ") + GetMessage(9098));
    EXPECT_EQ(path->style, MsgOk | MsgNoLog);
    const auto file = checks.checkDataFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text, GetMessage(9099));
    // A missing data file name gets a notice, but the load goes on.
    EXPECT_FALSE(file->stopsLoad);

    TestSettings empty;
    prepare(empty, true, Folder::Empty, "Acme", "calidora.mdb", false);
    const auto folder = StartupChecks(*empty.app).checkDataFile();
    ASSERT_TRUE(folder);
    // The empty-folder notice is prefixed with the data path and a blank. It asks yes or no, is
    // critical and stops the load.
    EXPECT_EQ(folder->text, empty.app->DataPath() + QLatin1Char(' ') + GetMessage(9100));
    EXPECT_EQ(folder->style, MsgCritical | MsgYesNo | MsgNoLog);
    EXPECT_TRUE(folder->stopsLoad);
}
