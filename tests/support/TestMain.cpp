// Entry of every test program: a QApplication (offscreen when run by CTest) around GoogleTest.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's cache folder (the icon working folders) of this run alone.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CalidoraTests"));
    QApplication::setApplicationName(QStringLiteral("Calidora"));
    // Dates and numbers as a user in the United States reads them, whatever the machine's
    // locale; a test that shows another locale's form sets it for itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
