/*
 * Sends a report to a file in one of four formats. exportReport runs the report once; PDF needs
 * pages, so its content is laid out, while Excel, Word and text are written from the bands
 * directly. exportLayout and exportContent let callers that already hold pages or bands skip
 * running the report again. Each path ends by limiting the written file to its owner.
 */
#include "ReportExporter.h"

#include "DocxExporter.h"
#include "OwnerOnlyFiles.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "TextExporter.h"
#include "XlsxExporter.h"

void ReportExporter::exportReport(Report &report, ReportExportFormat format, const QString &path)
{
    ReportContent content = report.run();
    // Only PDF is laid out into pages here; the other formats write bands without page positions.
    if (format == ReportExportFormat::Pdf)
        exportLayout(ReportLayout(std::move(content)), format, path);
    else
        exportContent(content, format, path);
}

namespace
{

void writeContent(const ReportContent &content, ReportExportFormat format, const QString &path)
{
    switch (format) {
    case ReportExportFormat::Pdf:
        // PDF asked for with bands not yet laid out is laid out here first.
        ReportOutput::writePdf(ReportLayout(content), path);
        return;
    case ReportExportFormat::Excel:
        XlsxExporter::write(content, path);
        return;
    case ReportExportFormat::Word:
        DocxExporter::write(content, path);
        return;
    case ReportExportFormat::Text:
        TextExporter::write(content, path);
        return;
    }
    // Reached only for a value outside the enumeration, as every listed format returns above.
    throw ReportError(
        QStringLiteral("Unknown export format %1.").arg(int(format)), ReportError::ExportFailed);
}

} // namespace

// An exported report holds data of the data file: it is the owner's only.
void ReportExporter::exportContent(
    const ReportContent &content, ReportExportFormat format, const QString &path)
{
    writeContent(content, format, path);
    OwnerOnlyFiles::restrict(path);
}

void ReportExporter::exportLayout(
    const ReportLayout &layout, ReportExportFormat format, const QString &path)
{
    // A PDF of a given layout keeps the viewer's own page breaks instead of laying out again.
    if (format == ReportExportFormat::Pdf) {
        ReportOutput::writePdf(layout, path);
        OwnerOnlyFiles::restrict(path);
    } else {
        exportContent(layout.content(), format, path);
    }
}

QString ReportExporter::extension(ReportExportFormat format)
{
    switch (format) {
    case ReportExportFormat::Pdf:
        return QStringLiteral(".pdf");
    case ReportExportFormat::Excel:
        return QStringLiteral(".xlsx");
    case ReportExportFormat::Word:
        return QStringLiteral(".docx");
    case ReportExportFormat::Text:
        return QStringLiteral(".txt");
    }
    // An unknown format gets no extension.
    return {};
}
