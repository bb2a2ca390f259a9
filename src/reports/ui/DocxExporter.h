#pragma once

#include "ReportContent.h"

#include <QByteArray>
#include <QString>

// Writes a report as a Word document (.docx, WordprocessingML in a zip): a paragraph for each
// line of a band, its objects placed on tab stops at their left edges (right-aligned objects
// on right tab stops at their right edges), fonts kept, a page break where an area asks for a
// new page. Throws ReportError ExportFailed.
class DocxExporter
{
public:
    static void write(const ReportContent &content, const QString &path);
    // The word/document.xml part.
    static QByteArray documentXml(const ReportContent &content);
};
