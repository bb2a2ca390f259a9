/*
 * Paints laid-out report pages on paged devices: PDF files and printers. paint sets the device to
 * the report's page size and paints at one point per 1/72 inch; print instead fits the report to a
 * paper the printer supports and shrinks it when it is larger. paintPages does the painting for
 * both, one page after another, scaling points to device units. writePdf and paintPages throw
 * ReportError when the output cannot be opened.
 */
#include "ReportOutput.h"

#include "Report.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

void ReportOutput::paint(
    const ReportLayout &layout, QPagedPaintDevice &device, int resolution, int from, int to)
{
    const PageSetup &setup = layout.content().definition.page;
    device.setPageSize(QPageSize(setup.pageSize(), QPageSize::Point));
    // Zero margins make the painter's origin the corner of the page, where the layout measures
    // from.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    // For example, 600 dpi gives a scale of 600 / 72, about 8.33 device units per point.
    paintPages(layout, device, resolution / 72.0, from, to);
}

void ReportOutput::paintPages(
    const ReportLayout &layout, QPagedPaintDevice &device, double scale, int from, int to)
{
    // A negative or too high last page means up to the last page; the first page is clamped to 0
    // below.
    if (to < 0 || to >= layout.pageCount())
        to = layout.pageCount() - 1;
    QPainter painter(&device);
    if (!painter.isActive())
        throw ReportError(
            QStringLiteral("The output device could not be opened."), ReportError::ExportFailed);
    ReportPainter pages(layout);
    for (int page = std::max(0, from); page <= to; ++page) {
        // The device opens with a page already begun, so a new page is started only between pages.
        if (page > std::max(0, from))
            device.newPage();
        // Saving and restoring around each page keeps the scale from compounding from page to
        // page.
        painter.save();
        painter.scale(scale, scale);
        pages.paintPage(painter, page, &device);
        painter.restore();
    }
}

void ReportOutput::writePdf(const ReportLayout &layout, const QString &path)
{
    {
        // Opening the file first makes a failure name the file and the system's reason; the probe
        // is closed at the end of the block before QPdfWriter opens the file.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("The report could not be written to %1: %2")
                                  .arg(path, probe.errorString()),
                ReportError::ExportFailed);
    }
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Calidora"));
    pdf.setTitle(layout.content().definition.title);
    paint(layout, pdf, pdf.resolution());
}

void ReportOutput::choosePrinter(const Report &report, QPrinter &printer)
{
    // An empty or unknown device leaves the printer as the caller set it.
    if (report.printerDevice().isEmpty())
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(report.printerDevice());
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
}

void ReportOutput::print(const ReportLayout &layout, QPrinter &printer, int fromPage, int toPage)
{
    // Full page puts the origin at the paper's corner, not at the printable area's.
    printer.setFullPage(true);
    // Page numbers arrive counted from 1, with 0 meaning no limit: fromPage 2 and toPage 0 give
    // pages 1 to -1, that is the second page to the last.
    const int from = fromPage > 0 ? fromPage - 1 : 0;
    const int to = toPage > 0 ? toPage - 1 : -1;
    const QPrinterInfo info = printer.outputFormat() == QPrinter::NativeFormat
        ? QPrinterInfo::printerInfo(printer.printerName())
        : QPrinterInfo();
    // Output to a file, or a printer QPrinterInfo does not know, gets the report's own page size
    // unscaled.
    if (info.isNull()) {
        paint(layout, printer, printer.resolution(), from, to);
        return;
    }
    const PageSetup &setup = layout.content().definition.page;
    const QPageLayout paper = paperFor(setup, info);
    printer.setPageLayout(paper);
    const double shrink = fitScale(setup.pageSize(), paper.fullRect(QPageLayout::Point).size());
    paintPages(layout, printer, printer.resolution() / 72.0 * shrink, from, to);
}

QPageLayout ReportOutput::paperFor(const PageSetup &page, const QPrinterInfo &printer)
{
    const QSizeF wanted = page.pageSize();
    const auto near = [](const QSizeF &a, const QSizeF &b) {
        return std::abs(a.width() - b.width()) <= 2 && std::abs(a.height() - b.height()) <= 2;
    };
    const QMarginsF none(0, 0, 0, 0);
    for (const QPageSize &size : printer.supportedPageSizes()) {
        const QSizeF points = size.size(QPageSize::Point);
        // Sizes within 2 points match, in either orientation, so a paper size that differs only by
        // rounding is still taken.
        if (near(points, wanted))
            return QPageLayout(size, QPageLayout::Portrait, none);
        if (near(points.transposed(), wanted))
            return QPageLayout(size, QPageLayout::Landscape, none);
    }
    // With no match the printer's default paper is used, turned to the report's orientation; a
    // printer with no valid default gets a custom paper of the report's size.
    QPageSize paper = printer.defaultPageSize();
    if (!paper.isValid())
        paper = QPageSize(wanted, QPageSize::Point);
    const QSizeF points = paper.size(QPageSize::Point);
    const bool turn = (wanted.width() > wanted.height()) != (points.width() > points.height());
    return QPageLayout(paper, turn ? QPageLayout::Landscape : QPageLayout::Portrait, none);
}

double ReportOutput::fitScale(const QSizeF &page, const QSizeF &paper)
{
    if (page.isEmpty() || paper.isEmpty())
        return 1;
    // Only shrinks, never enlarges: a 612 by 1008 page on 595 by 842 paper gives min(1, 0.972,
    // 0.835) = 0.835. An empty size on either side gives 1.
    return std::min({ 1.0, paper.width() / page.width(), paper.height() / page.height() });
}
