// Print Screen and the about box of the main window.
#include "TestSession.h"

#include "Screenshot.h"
#include "Messages.h"
#include "ScreenPrint.h"
#include "frmAbout.h"
#include "frmCalidora.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
struct PrintSession : DataFileSession {
    Database db;
    PrintSession()
    {
        db.open(dataPath(), password);
        // The licence line of the about box reads this name back.
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserFullName(QStringLiteral("Ann Example"));
        app->setUserSecurityLevel(QStringLiteral("Administrator"));
    }
};

QByteArray pdfOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a print that wrote nothing fails the
    // "%PDF" check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(PrintScreen, PrintsThePictureOfTheWindowOnlyAfterThePrintDialog)
{
    PrintSession s;
    frmCalidora w(&s.db);
    w.load();
    w.resize(1000, 700);
    w.show();
    QTemporaryDir out;
    struct Case {
        bool ok;
        bool printed;
    };
    // A cancelled print dialog must leave no PDF, and an accepted one must write the window's
    // picture. Each case writes to its own file.
    const Case cases[] = { { false, false }, { true, true } };
    for (const Case &c : cases) {
        const QString path
            = out.filePath(c.ok ? QStringLiteral("ok.pdf") : QStringLiteral("no.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Cleared for each case, so shownOf counts only the dialog asked for in that case.
        s.ui.clear();
        s.ui.answerPrint(c.ok);
        EXPECT_EQ(ScreenPrint::File_Print(&w, printer), c.printed) << c.ok;
        EXPECT_EQ(s.ui.shownOf(UiKind::Print).size(), 1) << c.ok;
        const QByteArray pdf = pdfOf(path);
        EXPECT_EQ(pdf.startsWith("%PDF"), c.printed) << c.ok;
        if (c.printed) {
            EXPECT_TRUE(pdf.contains("/Image")) << "the window's picture is on the page";
        }
    }
    s.ui.clear();
    s.ui.answerPrint(false);
    // The command bar's print button must reach the same dialog. Once it is declined, no message
    // must follow.
    w.CmdBar_ButtonClick(QStringLiteral("FILE_PRINT"));
    EXPECT_EQ(s.ui.shownOf(UiKind::Print).size(), 1) << "the command asks the dialog";
    EXPECT_TRUE(s.ui.messageIds().isEmpty());
}

TEST(AboutBox, NamesProgramVersionsDataFileAndLicence)
{
    PrintSession s;
    const QString cipher = frmAbout::cipherVersion(&s.db);
    // Only the major version of the cipher library is checked.
    EXPECT_TRUE(cipher.startsWith(QLatin1String("3.")) || cipher.startsWith(QLatin1String("4.")))
        << cipher.toStdString();
    frmAbout about(&s.db);
    const QStringList lines = about.lines();
    // Six lines in a fixed order: version, build, Qt, SQLCipher, data file and licence.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Version ") + AppVersion());
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Built ")));
    EXPECT_EQ(lines[2], QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_EQ(lines[3], QStringLiteral("SQLCipher ") + cipher);
    EXPECT_EQ(lines[4], QStringLiteral("Data file: ") + s.app->DataPathAndFileName());
    EXPECT_EQ(lines[5], QStringLiteral("Licensed to Northwind Metrology."));
    about.show();
    SaveScreenshot(&about, QStringLiteral("frmAbout"));
    // With no database, the box still builds its lines and says in the SQLCipher line that no data
    // file is open.
    frmAbout closed(nullptr);
    EXPECT_EQ(closed.lines()[3], QStringLiteral("SQLCipher (no data file open)"));
}
