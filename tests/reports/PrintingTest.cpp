// Printing through a real print system: a private CUPS scheduler with a label printer queue
// and a form printer queue whose devices are files. The program prints to them by queue name;
// the jobs are read back with pdftotext and pdfinfo, and the label's QR code with zbarimg.
#include "CupsTestServer.h"
#include "LabelFixture.h"
#include "PdfText.h"

#include "Recordset.h"

#include "ReportViewer.h"
#include "frmCDForm.h"
#include "frmLabels.h"
#include "frmPrintMemo.h"
#include "frmSelectPrinters.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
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

// The item form goes to the form printer by its queue's name, on Letter paper, with the
// item's number, description and history rows and the controlled form's number.
TEST_F(Printing, TheItemFormPrintsOnTheFormPrinter)
{
    s.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("FormPrinter"), FormQueue);
    s.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("LabelPrinter"), LabelQueue);
    s.app->setUseControlledForm(true);
    s.app->setFormNumber(QStringLiteral("QF-12 rev 3"));
    frmCDForm w;
    w.show();
    ASSERT_EQ(w.viewer()->pageCount(), 1);
    EXPECT_EQ(w.report().printerDevice(), FormQueue);
    s.ui.answerPrint(true);
    w.viewer()->printReport();
    const QString pdf = cups().output(FormQueue);
    ASSERT_TRUE(cups().waitForOutput(FormQueue)) << cups().log().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Item No"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s.itemText(5, QStringLiteral("Description")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QF-12 rev 3"))) << text.toStdString();
    int rows = 0;
    for (auto history
         = s.db.openRecordset(QStringLiteral("SELECT [Date Due] FROM History WHERE [Item No] = 5"));
         !history->eof(); history->moveNext(), ++rows) {
        const QString due = history->value(0).toDate().toString(QStringLiteral("M/d/yyyy"));
        EXPECT_TRUE(text.contains(due)) << due.toStdString();
    }
    EXPECT_GT(rows, 0);
    const QList<PdfWord> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    // "5" as the item number stands beside its caption.
    bool itemNumber = false;
    for (const PdfWord &word : words)
        itemNumber = itemNumber || (word.text == u"5" && word.box.left() < 200 && word.page == 1);
    EXPECT_TRUE(itemNumber);
    EXPECT_EQ(overlappingWords(words).toStdString(), "");
    const QSizeF page = pdfPageSize(pdf);
    // The form asks for the printer's Letter paper; a print service whose default paper is
    // another (this scheduler takes A4 from the system) may fit the page on that.
    const bool letter = std::abs(page.width() - 612) < 1.5 && std::abs(page.height() - 792) < 1.5;
    const bool a4 = std::abs(page.width() - 595) < 1.5 && std::abs(page.height() - 842) < 1.5;
    EXPECT_TRUE(letter || a4) << page.width() << " x " << page.height();
    EXPECT_FALSE(QFileInfo::exists(cups().output(LabelQueue)));
}

// The memo print-out of the long item goes to the form printer: the whole 64 KB memo over
// several pages, its additional text with a colon, no word over another.
TEST_F(Printing, TheMemoPrintsOnTheFormPrinter)
{
    s.app->SaveSetting(QStringLiteral("Startup"), QStringLiteral("FormPrinter"), FormQueue);
    s.app->setItemNo(LabelSession::LongItem);
    s.app->SaveSetting(ItemFormWindow::Section, QStringLiteral("AdditionalText"),
        QStringLiteral("Read before use"));
    frmPrintMemo w;
    w.show();
    ASSERT_GE(w.viewer()->pageCount(), 5);
    s.ui.answerPrint(true);
    w.viewer()->printReport();
    const QString pdf = cups().output(FormQueue);
    ASSERT_TRUE(cups().waitForOutput(FormQueue)) << cups().log().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Read before use:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Memo line 1:")));
    const QString lastLine = LabelSession::longMemo().section(QStringLiteral("\r\n"), -2, -2);
    EXPECT_TRUE(text.contains(lastLine)) << lastLine.toStdString();
    EXPECT_EQ(overlappingWords(pdfWords(pdf)).toStdString(), "");
}
