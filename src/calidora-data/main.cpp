#include "CoreDumps.h"
#include "DataTool.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    DisableCoreDumps();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return DataTool(out, err).run(QCoreApplication::arguments());
}
