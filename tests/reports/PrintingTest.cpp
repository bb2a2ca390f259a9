// Printing through a real print system: a private CUPS scheduler with a label printer queue
// and a form printer queue whose devices are files. The program prints to them by queue name;
// the jobs are read back with pdftotext and pdfinfo, and the label's QR code with zbarimg.
#include "CupsTestServer.h"
#include "LabelFixture.h"

#include "ReportViewer.h"
#include "frmLabels.h"
#include "frmSelectPrinters.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

const QString LabelQueue = QStringLiteral("Label_Printer");
const QString FormQueue = QStringLiteral("Form_Printer");

// One scheduler for the program, started before anything looks for printers and stopped
// when the tests are done.
class CupsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        server = std::make_unique<CupsTestServer>();
        server->addQueue(LabelQueue,
            QDir(qEnvironmentVariable("CALIDORA_SOURCE_DIR"))
                .filePath(QStringLiteral("tests/reports/data/PdfLabelPrinter.ppd")));
        server->addQueue(
            FormQueue, QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"));
    }
    void TearDown() override { server.reset(); }

    static inline std::unique_ptr<CupsTestServer> server;
};

const auto *const cupsEnvironment = ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

CupsTestServer &cups()
{
    return *CupsEnvironment::server;
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page size of a PDF in points, as pdfinfo gives it.
QSizeF pdfPageSize(const QString &pdf)
{
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto match = size.match(runTool(QStringLiteral("pdfinfo"), { pdf }));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

struct Printing : ::testing::Test {
    LabelSession s;

    void SetUp() override
    {
        ASSERT_TRUE(cups().isRunning()) << cups().log().toStdString();
        for (const QString &queue : { LabelQueue, FormQueue })
            QFile::remove(cups().output(queue));
        s.app->setItemNo(5);
        s.app->setNextActionDue(QDate(2026, 4, 15));
    }
};

} // namespace

TEST_F(Printing, ThePrinterChoiceListsTheQueuesAndStoresThem)
{
    frmSelectPrinters w;
    ASSERT_EQ(w.lstPrinters->count(), 2);
    EXPECT_EQ(w.lstPrinters->item(0)->text(), FormQueue);
    EXPECT_EQ(w.lstPrinters->item(1)->text(), LabelQueue);
    w.cmdSelectFormPrinter->click();
    w.lstPrinters->setCurrentRow(1);
    w.cmdSelectLabelPrinter->click();
    EXPECT_EQ(w.lblLabelPrinter->text(),
        QStringLiteral("The Label_Printer is the current label printer."));
    w.show();
    w.grab().save(QStringLiteral("/tmp/screens/frmSelectPrinters.png"));
    w.cmdOk->click();
    EXPECT_EQ(
        s.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("FormPrinter")), FormQueue);
    EXPECT_EQ(
        s.app->GetSetting(QStringLiteral("Startup"), QStringLiteral("LabelPrinter")), LabelQueue);
}

// The label goes to the label printer on its own label stock (the printer's default stock or
// another it offers), carries the item's number and due date, and its QR code reads back as
// the item number.
TEST_F(Printing, ALabelPrintsOnTheLabelPrinter)
{
    s.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("LabelPrinter"), LabelQueue);
    s.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("FormPrinter"), FormQueue);
    const struct {
        int layout;
        double widthPt, heightPt; // the stock: 38 x 90 mm (the default), 62 x 100 mm
    } cases[] = { { 0, 107.7, 255.1 }, { 4, 175.7, 283.5 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        QFile::remove(cups().output(LabelQueue));
        frmLabels w(&s.db);
        w.optReport[c.layout]->click();
        w.cmdView->click();
        ASSERT_EQ(w.viewer()->pageCount(), 1);
        EXPECT_FALSE(w.report().printerDriver().isEmpty()); // the installed queue's driver
        s.ui.answerPrint(true);
        w.viewer()->printReport();
        const QString pdf = cups().output(LabelQueue);
        ASSERT_TRUE(cups().waitForOutput(LabelQueue)) << cups().log().toStdString();
        const QString text = runTool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
        EXPECT_TRUE(text.contains(QStringLiteral("Date Due: 4/15/2026"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Item No"))) << text.toStdString();
        const QSizeF page = pdfPageSize(pdf);
        EXPECT_NEAR(page.width(), c.widthPt, 1.5);
        EXPECT_NEAR(page.height(), c.heightPt, 1.5);
        QTemporaryDir dir;
        runTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("label")) });
        EXPECT_EQ(runTool(QStringLiteral("zbarimg"),
                      { QStringLiteral("--raw"), QStringLiteral("-q"),
                          dir.filePath(QStringLiteral("label.png")) })
                      .trimmed(),
            QStringLiteral("5"));
        EXPECT_FALSE(QFileInfo::exists(cups().output(FormQueue)));
    }
}
