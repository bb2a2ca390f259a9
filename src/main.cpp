// Calidora: calibration and maintenance control of equipment.
#include "CoreDumps.h"
#include "RealUiServices.h"
#include "Startup.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace
{
// A first run started by scripts/run finds its demo data through CALIDORA_DATA_DIR.
void applyDataFolderHint(cApp &settings)
{
    const QString dir = qEnvironmentVariable("CALIDORA_DATA_DIR");
    const QString demo = QDir(dir).filePath(QStringLiteral("calidora.mdb"));
    if (dir.isEmpty() || QFile::exists(settings.DataPathAndFileName()) || !QFile::exists(demo))
        return;
    settings.setDataPath(QDir::cleanPath(dir));
    settings.setDataFile(QStringLiteral("calidora.mdb"));
}
} // namespace

int main(int argc, char **argv)
{
    DisableCoreDumps();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Calidora"));
    QApplication::setApplicationName(QStringLiteral("Calidora"));
    QApplication::setQuitOnLastWindowClosed(true);

    RealUiServices ui;
    SetUi(&ui);
    InstallActiveWindowName();
    cApp settings(QCoreApplication::applicationDirPath());
    SetApp(&settings);
    applyDataFolderHint(settings);

    if (!Main(app.arguments().mid(1)))
        return 0;
    const int code = app.exec();
    Session::instance().close();
    return code;
}
