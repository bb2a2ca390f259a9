/*
 * Chooses which report objects an export writes, the order its bands come in, and how each band's
 * objects become lines and columns. exportBands puts the leading report-header bands first, then
 * the page-header bands once, then the rest of the bands. linesOf turns one band's exported
 * objects into lines, ordered top to bottom and left to right. columnEdges gathers left edges from
 * every section of the definition, so the columns are the same for every band.
 */
#include "ContentLines.h"

#include <algorithm>

bool ContentLines::isExported(const ReportObject &object)
{
    switch (object.kind) {
    case ReportObject::Kind::Text:
    case ReportObject::Kind::Field:
    case ReportObject::Kind::Summary:
        return true;
    case ReportObject::Kind::Special:
        // Special objects are written except those whose function name begins with "Page".
        return !object.function.startsWith(u"Page");
    default:
        return false;
    }
}

QList<ContentLines::Entry> ContentLines::exportBands(const ReportContent &content)
{
    // The report-header area's index is looked up once, and bands are matched by that index.
    static const int reportHeader
        = int(ReportDefinition::areaOrder().indexOf(QStringLiteral("RH")));
    QList<Entry> entries;
    int i = 0;
    // Only the leading run of report-header bands is taken here; i then resumes after them, so
    // they are not written twice.
    for (; i < content.bands.size() && content.bands.at(i).area == reportHeader; ++i)
        entries.append(Entry { &content.bands.at(i), false });
    for (const ContentBand &band : content.pageHeader)
        entries.append(Entry { &band, false });
    for (; i < content.bands.size(); ++i)
        entries.append(Entry { &content.bands.at(i),
            content.bands.at(i).newPageAfter && i + 1 < content.bands.size() });
    return entries;
}

// Objects whose heights overlap share a line, whatever their exact tops: a heading placed a
// point lower than the value beside it stays on the value's line, before it.
QList<ContentLine> ContentLines::linesOf(const ReportContent &content, const ContentBand &band)
{
    const ReportSection &section = content.section(band);
    QList<ContentCell> cells;
    for (int i = 0; i < section.objects.size(); ++i) {
        const ReportObject &object = section.objects.at(i);
        if (!isExported(object))
            continue;
        const QString text = content.text(band, i);
        // A Text object's value is built from its shown text; any other object takes the band's
        // value stored at the object's index i.
        const FormulaValue value = object.kind == ReportObject::Kind::Text
            ? FormulaValue::fromString(text)
            : band.values.value(i);
        cells.append(ContentCell { &object, text, value });
    }
    // The sort is stable, so objects with equal tops keep their order in the section.
    std::stable_sort(cells.begin(), cells.end(), [](const ContentCell &a, const ContentCell &b) {
        return a.object->rect.top() < b.object->rect.top();
    });
    QList<ContentLine> lines;
    double lineBottom = 0;
    for (const ContentCell &cell : cells) {
        const QRectF &rect = cell.object->rect;
        // A height of at least 1 lets a zero-height object still span a line.
        const double bottom = rect.top() + std::max(rect.height(), 1.0);
        // A line's bottom shrinks to its shortest member's bottom. Example: a value at top 10,
        // height 12 (bottom 22), then a heading at top 11, height 10: 11 < 22 joins it and the
        // bottom becomes 21, so an object at top 21 starts a new line.
        if (lines.isEmpty() || rect.top() >= lineBottom) {
            lines.append(ContentLine());
            lineBottom = bottom;
        } else {
            lineBottom = std::min(lineBottom, bottom);
        }
        lines.last().append(cell);
    }
    for (ContentLine &line : lines) {
        // The sort is not stable, so objects with equal left edges may come in any order.
        std::sort(line.begin(), line.end(), [](const ContentCell &a, const ContentCell &b) {
            return a.object->rect.left() < b.object->rect.left();
        });
    }
    return lines;
}

QList<double> ContentLines::columnEdges(const ReportContent &content)
{
    QList<double> edges;
    for (const ReportArea &area : content.definition.areas) {
        for (const ReportSection &section : area.sections) {
            for (const ReportObject &object : section.objects) {
                // Edges are compared as exact doubles; objects of areas with no band in the
                // content still add their edges.
                if (isExported(object) && !edges.contains(object.rect.left()))
                    edges.append(object.rect.left());
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}
