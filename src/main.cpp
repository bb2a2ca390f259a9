// Calidora: calibration and maintenance control of equipment.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Calidora"));
    QApplication::setApplicationName(QStringLiteral("Calidora"));
    return 0;
}
