#pragma once

#include "FormulaValue.h"
#include "ReportDefinition.h"

#include <QDateTime>
#include <QList>
#include <QVector>

// One printed instance of a section: the report header once, a group header per group, a
// detail section per row, and so on. Values are those of its objects, in the section's order
// (null for lines, boxes, pictures and the page-number fields, which the page fills in).
struct ContentBand {
    int area = -1;
    int section = -1;
    QVector<FormulaValue> values;
    int groupLevel = 0; // group headers and footers: 1 to 3
    QString groupValue; // group headers and footers: the group's value as shown
    bool newPageAfter = false;
};

// A report's rows turned into the bands to lay out, in order, and the page header and footer
// sections repeated on every page.
struct ReportContent {
    ReportDefinition definition;
    QList<ContentBand> bands;
    QList<ContentBand> pageHeader;
    QList<ContentBand> pageFooter;
    QDateTime printedAt;
    int recordCount = 0;

    const ReportSection &section(const ContentBand &band) const
    {
        return definition.areas.at(band.area).sections.at(band.section);
    }
    const ReportObject &object(const ContentBand &band, int index) const
    {
        return section(band).objects.at(index);
    }
    // The text an object shows, page numbers aside.
    QString text(const ContentBand &band, int index) const;
};
