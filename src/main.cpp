// Calidora: calibration and maintenance control of equipment.
#include "AppearanceKeeper.h"
#include "Messages.h"
#include "NotifyCommand.h"
#include "RealUiServices.h"
#include "Startup.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace
{
// A first run started by scripts/run finds its demo data through CALIDORA_DATA_DIR.
void applyDataFolderHint(cApp &settings)
{
    // The hint applies only when the variable is set, the configured data file does not exist yet
    // and the folder holds calidora.mdb. A folder without that file leaves the settings unchanged.
    const QString dir = qEnvironmentVariable("CALIDORA_DATA_DIR");
    const QString demo = QDir(dir).filePath(QStringLiteral("calidora.mdb"));
    if (dir.isEmpty() || QFile::exists(settings.DataPathAndFileName()) || !QFile::exists(demo))
        return;
    settings.setDataPath(QDir::cleanPath(dir));
    settings.setDataFile(QStringLiteral("calidora.mdb"));
}
// "--version" answers before any window system is needed.
bool printVersion(int argc, char **argv)
{
    // Starts at 1 to skip the program name; the first "--version" found wins.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", qPrintable(AppTitle()), qPrintable(AppVersion()));
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    // Checked before QApplication exists, so printing the version needs no display.
    if (printVersion(argc, argv))
        return 0;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Calidora"));
    QApplication::setApplicationName(QStringLiteral("Calidora"));
    QApplication::setApplicationVersion(AppVersion());
    QApplication::setDesktopFileName(QStringLiteral("calidora"));
    QApplication::setQuitOnLastWindowClosed(true);

    RealUiServices ui;
    SetUi(&ui);
    InstallActiveWindowName();
    // The settings object and the UI services are locals of main, so the pointers handed to SetUi
    // and SetApp stay valid until main returns.
    cApp settings(QCoreApplication::applicationDirPath());
    SetApp(&settings);
    applyDataFolderHint(settings);
    const AppearanceKeeper appearance;

    // mid(1) drops the program name, so the commands see only the user's arguments.
    const QStringList arguments = app.arguments().mid(1);
    if (NotifyCommand::matches(arguments)) {
        QTextStream out(stdout);
        const int code = NotifyCommand::run(arguments, out);
        // The notify command runs without the event loop and closes the session itself before
        // returning its exit code.
        Session::instance().close();
        return code;
    }
    // When Main declines to start, the program exits with 0 without entering the event loop.
    if (!Main(arguments))
        return 0;
    const int code = app.exec();
    Session::instance().close();
    return code;
}
