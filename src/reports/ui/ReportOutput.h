#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QPrinterInfo;
struct PageSetup;
class Report;
class ReportLayout;

// Sends laid-out pages to a paged device (a printer, a PDF writer) with the same painting code
// the viewer uses on screen.
class ReportOutput
{
public:
    // Paints pages from..to (0-based, inclusive; -1 for the last page) at the device's
    // resolution. The device's page size is set to the report's page, without margins.
    static void paint(const ReportLayout &layout, QPagedPaintDevice &device, int resolution,
        int from = 0, int to = -1);
    // Writes every page to a PDF file. Throws ReportError ExportFailed.
    static void writePdf(const ReportLayout &layout, const QString &path);
    // Points a printer at the report's chosen printer (device name), when it is installed.
    static void choosePrinter(const Report &report, QPrinter &printer);
    // Prints pages from..to (1-based, as a print dialog gives them; 0 for all). An installed
    // printer prints on its own paper (see paperFor); a PDF printer on the report's page.
    static void print(
        const ReportLayout &layout, QPrinter &printer, int fromPage = 0, int toPage = 0);
    // The paper of an installed printer a report page goes on: the printer's paper of the
    // page's size, either way round, when it has one; otherwise its default paper, turned as
    // the page is. Without margins.
    static QPageLayout paperFor(const PageSetup &page, const QPrinterInfo &printer);
    // How much a page is shrunk to fit the paper: 1 when it fits, never more than 1.
    static double fitScale(const QSizeF &page, const QSizeF &paper);

private:
    static void paintPages(
        const ReportLayout &layout, QPagedPaintDevice &device, double scale, int from, int to);
};
