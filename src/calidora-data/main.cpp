#include "DataTool.h"
#include "OwnerOnlyFiles.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    OwnerOnlyFiles::restrictNewFiles();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return DataTool(out, err).run(QCoreApplication::arguments());
}
