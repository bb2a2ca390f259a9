#pragma once

#include "ReportContent.h"

#include <QList>

// One object's value on an exported line.
struct ContentCell {
    const ReportObject *object = nullptr;
    QString text;
    FormulaValue value;
};

// A line of objects of a band: those that share a top edge, left to right.
using ContentLine = QList<ContentCell>;

// The bands an export writes and how each becomes lines. Exports have no pages: the report
// header comes first, the page header once after it, then the body; the page footer and the
// page-number fields are left out.
class ContentLines
{
public:
    struct Entry {
        const ContentBand *band;
        bool newPageAfter;
    };

    static QList<Entry> exportBands(const ReportContent &content);
    static QList<ContentLine> linesOf(const ReportContent &content, const ContentBand &band);
    // The distinct left edges of the text objects of every section, in order (export columns).
    static QList<double> columnEdges(const ReportContent &content);
    static bool isExported(const ReportObject &object);
};
