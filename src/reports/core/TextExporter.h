#pragma once

#include "ReportContent.h"

#include <QString>

// Writes a report as plain text (UTF-8): each line of a band in columns that start at the
// objects' left edges (one character for every 6 points) or further right, so that every text
// ends at least two blanks before the next column; the columns line up over the whole text.
// Objects that cannot grow are cut at their width. Throws ReportError ExportFailed when the
// file cannot be written.
class TextExporter
{
public:
    static constexpr double pointsPerCharacter = 6;

    static QString toText(const ReportContent &content);
    static void write(const ReportContent &content, const QString &path);
};
