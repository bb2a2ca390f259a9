/*
 * Starts the data tool on the application's arguments, answering --version anywhere among them
 * before any parsing.
 */
#include "DataTool.h"
#include "Messages.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (QCoreApplication::arguments().contains(QStringLiteral("--version"))) {
        out << "calidora-data " << AppVersion() << "\n";
        return 0;
    }
    QTextStream err(stderr);
    return DataTool(out, err).run(QCoreApplication::arguments());
}
