// The viewer widget driven offscreen: page moves, zoom, the group tree, painting only the
// pages in view, print and export through the UI services, and report-source errors.
#include "QtPrinters.h"
#include "ReportFixture.h"

#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportPageCanvas.h"
#include "ReportViewer.h"
#include "ScriptedUiServices.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace
{

// Reads the page label by its object name, the text the viewer shows to the user.
QString pageLabel(const ReportViewer &viewer)
{
    return viewer.findChild<QLabel *>(QStringLiteral("pageLabel"))->text();
}

// Members are destroyed in reverse order, so the viewer goes before the report whose raw pointer
// it was given.
struct ViewerFixture {
    ScriptedUiServices ui;
    std::unique_ptr<Report> report;
    ReportViewer viewer;

    explicit ViewerFixture(std::unique_ptr<Report> r)
        : report(std::move(r))
    {
        // Sizes and shows the viewer before the report is viewed, and processEvents lets pending
        // events run, so later scale and visible-page checks see a settled window.
        viewer.resize(900, 700);
        viewer.setReportSource(report.get());
        viewer.show();
        viewer.viewReport();
        QCoreApplication::processEvents();
    }
};

// Ascending groups with a page after each: 9 items give Lab, Shop and Store on pages 1 to 3.
std::unique_ptr<Report> groupedReport(int count)
{
    auto report = itemReport(count);
    report->setGroupField(
        QStringLiteral("GH"), QStringLiteral("{Items.Location}"), Report::Direction::Ascending);
    report->setNewPageAfter(QStringLiteral("GF"), true);
    return report;
}

} // namespace

TEST(ReportViewer, MovesBetweenPages)
{
    ViewerFixture f(itemReport(100));
    EXPECT_EQ(f.viewer.pageCount(), 4);
    // Viewer pages are numbered from 1, unlike the layout's 0-based pages.
    EXPECT_EQ(f.viewer.currentPage(), 1);
    EXPECT_EQ(pageLabel(f.viewer), QStringLiteral("Page 1 of 4"));
    const struct {
        void (ReportViewer::*move)();
        int page;
    } moves[] = {
        { &ReportViewer::showNextPage, 2 },
        { &ReportViewer::showNextPage, 3 },
        { &ReportViewer::showLastPage, 4 },
        { &ReportViewer::showNextPage, 4 },
        { &ReportViewer::showPreviousPage, 3 },
        { &ReportViewer::showFirstPage, 1 },
        { &ReportViewer::showPreviousPage, 1 },
    };
    // Moves past either end stay on the last or first page, and showPage(99) clamps to 4.
    for (const auto &m : moves) {
        (f.viewer.*m.move)();
        EXPECT_EQ(f.viewer.currentPage(), m.page);
        EXPECT_EQ(pageLabel(f.viewer), QStringLiteral("Page %1 of 4").arg(m.page));
    }
    f.viewer.showPage(99);
    EXPECT_EQ(f.viewer.currentPage(), 4);
}

TEST(ReportViewer, PaintsOnlyThePagesInView)
{
    ViewerFixture f(itemReport(100));
    f.viewer.zoom(100);
    // Page 3 at 100% is layout page 2; the list of painted pages is 0-based, so it must hold 2,
    // not 0, and at most one neighbour.
    f.viewer.showPage(3);
    f.viewer.grab();
    const QList<int> painted = f.viewer.canvas()->lastPaintedPages();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_TRUE(painted.contains(2));
    EXPECT_FALSE(painted.contains(0));
    EXPECT_LE(painted.size(), 2);
}

TEST(ReportViewer, ZoomChangesAreSignalled)
{
    ViewerFixture f(itemReport(40));
    QSignalSpy spy(&f.viewer, &ReportViewer::zoomChanged);
    const double widthScale = f.viewer.canvas()->scale();
    f.viewer.zoom(200);
    // Zooming to the same percentage again must not signal, hence one signal for two calls; at
    // 200% the scale is 2 times the screen's dots per 72 points.
    f.viewer.zoom(200);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 200);
    EXPECT_NEAR(f.viewer.canvas()->scale(), 2.0 * f.viewer.logicalDpiX() / 72.0, 1e-9);

    auto *box = f.viewer.findChild<QComboBox *>(QStringLiteral("zoomBox"));
    // The zoom box entry with data 2 is whole page, and the signal carries that 2; zoom(1) fits
    // the 612-point page width into the scroll area less a gap on each side.
    const int whole = box->findData(2);
    box->setCurrentIndex(whole);
    emit box->activated(whole);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
    EXPECT_LT(f.viewer.canvas()->scale(), widthScale); // a whole page is smaller than its width
    f.viewer.zoom(1);
    const auto *scroll = f.viewer.canvas()->parentWidget();
    EXPECT_NEAR(f.viewer.canvas()->scale() * 612, scroll->width() - 2 * ReportPageCanvas::gap, 0.5);
}

TEST(ReportViewer, GroupTreeJumpsToTheGroupsPage)
{
    ViewerFixture f(groupedReport(9));
    QStandardItemModel *model = f.viewer.groupTreeModel();
    // The tree lists groups in the report's ascending order; clicking Store moves to page 3 and
    // Shop to page 2, and hiding the tree hides its view.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(0)->text(), QStringLiteral("Lab"));
    EXPECT_EQ(model->item(2)->text(), QStringLiteral("Store"));
    QTreeView *tree = f.viewer.groupTree();
    const QModelIndex store = model->index(2, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(store).center());
    EXPECT_EQ(f.viewer.currentPage(), 3);
    QTest::mouseClick(
        tree->viewport(), Qt::LeftButton, {}, tree->visualRect(model->index(1, 0)).center());
    EXPECT_EQ(f.viewer.currentPage(), 2);

    EXPECT_TRUE(f.viewer.isGroupTreeShown());
    f.viewer.setGroupTreeShown(false);
    EXPECT_FALSE(f.viewer.isGroupTreeShown());
    EXPECT_FALSE(tree->isVisible());
}

// A failing run is reported through the signal with its text and code instead of a dialog:
// ui.shown() stays empty and no pages exist.
TEST(ReportViewer, RaisesReportSourceErrors)
{
    auto report = itemReport(3);
    report->setFormulaText(QStringLiteral("{@Label}"), QStringLiteral("{Items.Colour}"));
    ScriptedUiServices ui;
    ReportViewer viewer;
    QSignalSpy spy(&viewer, &ReportViewer::reportSourceError);
    viewer.setReportSource(report.get());
    viewer.viewReport();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("This field name is not known."));
    EXPECT_EQ(spy.at(0).at(1).value<long>(), long(ReportError::FieldNotKnown));
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST(ReportViewer, ExportsToTheChosenFileInItsFormat)
{
    QTemporaryDir dir;
    ViewerFixture f(itemReport(5));
    QSignalSpy errors(&f.viewer, &ReportViewer::reportSourceError);
    // The file name chooses the format: .xlsx is written as such, while .doc becomes items.doc.pdf
    // with a PDF header; an empty answer is a cancel, yet the save dialog still counts as shown,
    // giving 3.
    f.ui.answerFile(dir.filePath(QStringLiteral("items.xlsx")));
    f.viewer.exportReport();
    f.ui.answerFile(dir.filePath(QStringLiteral("items.doc")));
    f.viewer.exportReport();
    f.ui.answerFile(QString()); // cancelled
    f.viewer.exportReport();
    EXPECT_EQ(f.ui.shownOf(UiKind::Save).size(), 3);
    EXPECT_TRUE(QFile(dir.filePath(QStringLiteral("items.xlsx"))).open(QIODevice::ReadOnly));
    QFile pdf(dir.filePath(QStringLiteral("items.doc.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(errors.count(), 0);

    // A folder that does not exist makes the export fail with ExportFailed through the signal.
    f.ui.answerFile(dir.filePath(QStringLiteral("missing/items.txt")));
    f.viewer.exportReport();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).value<long>(), long(ReportError::ExportFailed));
}

TEST(ReportViewer, PrintsOnlyWhenTheDialogIsAccepted)
{
    ViewerFixture f(itemReport(5));
    QSignalSpy errors(&f.viewer, &ReportViewer::reportSourceError);
    // A declined print dialog is shown once and raises no error.
    f.ui.answerPrint(false);
    f.viewer.printReport();
    EXPECT_EQ(f.ui.shownOf(UiKind::Print).size(), 1);
    EXPECT_EQ(errors.count(), 0);
}

TEST(ReportPrinting, PrintsTheAskedPagesToAPrinter)
{
    QTemporaryDir dir;
    auto report = itemReport(100);
    const ReportLayout layout(report->run());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // Pages 2 to 3 are printed to a PDF file; pdftotext ends each page with a form feed, so two
    // form feeds mean two pages, and the page numbers show which.
    ReportOutput::print(layout, printer, 2, 3);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { printer.outputFileName(), QStringLiteral("-") });
    text.waitForFinished(30000);
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(out.count(u'\f'), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("Page 2 of 4")));
    EXPECT_TRUE(out.contains(QStringLiteral("Page 3 of 4")));
    EXPECT_FALSE(out.contains(QStringLiteral("Page 1 of 4")));
}
