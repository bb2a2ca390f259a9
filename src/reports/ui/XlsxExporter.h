#pragma once

#include "ReportContent.h"

#include <QString>

// Writes a report as an Excel workbook (.xlsx): one worksheet, a row for each line of a band,
// a column for each distinct left edge of the report's objects; numbers and dates stay typed,
// bold objects stay bold. Throws ReportError ExportFailed.
class XlsxExporter
{
public:
    static void write(const ReportContent &content, const QString &path);
};
