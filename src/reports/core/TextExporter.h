#pragma once

#include "ReportContent.h"

#include <QString>

// Writes a report as plain text (UTF-8): each line of a band in columns placed after the
// objects' left edges, one character for every 6 points; objects that cannot grow are cut at
// their width. Throws ReportError ExportFailed when the file cannot be written.
class TextExporter
{
public:
    static constexpr double pointsPerCharacter = 6;

    static QString toText(const ReportContent &content);
    static void write(const ReportContent &content, const QString &path);
};
