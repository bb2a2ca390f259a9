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

void ReportOutput::paint(
    const ReportLayout &layout, QPagedPaintDevice &device, int resolution, int from, int to)
{
    const PageSetup &setup = layout.content().definition.page;
    device.setPageSize(QPageSize(setup.pageSize(), QPageSize::Point));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (to < 0 || to >= layout.pageCount())
        to = layout.pageCount() - 1;
    QPainter painter(&device);
    if (!painter.isActive())
        throw ReportError(
            QStringLiteral("The output device could not be opened."), ReportError::ExportFailed);
    ReportPainter pages(layout);
    const double scale = resolution / 72.0;
    for (int page = std::max(0, from); page <= to; ++page) {
        if (page > std::max(0, from))
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        pages.paintPage(painter, page, &device);
        painter.restore();
    }
}

void ReportOutput::writePdf(const ReportLayout &layout, const QString &path)
{
    {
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
    if (report.printerDevice().isEmpty())
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(report.printerDevice());
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
}

void ReportOutput::print(const ReportLayout &layout, QPrinter &printer, int fromPage, int toPage)
{
    printer.setFullPage(true);
    paint(layout, printer, printer.resolution(), fromPage > 0 ? fromPage - 1 : 0,
        toPage > 0 ? toPage - 1 : -1);
}
