#pragma once

#include "ReportExportFormat.h"

#include <QString>

class Report;
class ReportLayout;
struct ReportContent;

// Exports a report to a disk file without asking: PDF, Excel (.xlsx), Word (.docx) or text.
// The format decides the content; the caller chooses the file name. Throws ReportError.
class ReportExporter
{
public:
    static void exportReport(Report &report, ReportExportFormat format, const QString &path);
    // The same for pages already laid out (the viewer's) or for bands not laid out yet.
    static void exportLayout(
        const ReportLayout &layout, ReportExportFormat format, const QString &path);
    static void exportContent(
        const ReportContent &content, ReportExportFormat format, const QString &path);
    // The usual file name extension of a format, with its dot.
    static QString extension(ReportExportFormat format);
};
