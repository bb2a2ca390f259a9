#include "ContentLines.h"

#include <QMap>
#include <algorithm>

bool ContentLines::isExported(const ReportObject &object)
{
    switch (object.kind) {
    case ReportObject::Kind::Text:
    case ReportObject::Kind::Field:
    case ReportObject::Kind::Summary:
        return true;
    case ReportObject::Kind::Special:
        return !object.function.startsWith(u"Page");
    default:
        return false;
    }
}

QList<ContentLines::Entry> ContentLines::exportBands(const ReportContent &content)
{
    static const int reportHeader
        = int(ReportDefinition::areaOrder().indexOf(QStringLiteral("RH")));
    QList<Entry> entries;
    int i = 0;
    for (; i < content.bands.size() && content.bands.at(i).area == reportHeader; ++i)
        entries.append(Entry { &content.bands.at(i), false });
    for (const ContentBand &band : content.pageHeader)
        entries.append(Entry { &band, false });
    for (; i < content.bands.size(); ++i)
        entries.append(Entry { &content.bands.at(i),
            content.bands.at(i).newPageAfter && i + 1 < content.bands.size() });
    return entries;
}

QList<ContentLine> ContentLines::linesOf(const ReportContent &content, const ContentBand &band)
{
    const ReportSection &section = content.section(band);
    QMap<qint64, ContentLine> byTop;
    for (int i = 0; i < section.objects.size(); ++i) {
        const ReportObject &object = section.objects.at(i);
        if (!isExported(object))
            continue;
        const QString text = content.text(band, i);
        const FormulaValue value = object.kind == ReportObject::Kind::Text
            ? FormulaValue::fromString(text)
            : band.values.value(i);
        byTop[qRound64(object.rect.top())].append(ContentCell { &object, text, value });
    }
    QList<ContentLine> lines;
    for (ContentLine &line : byTop) {
        std::sort(line.begin(), line.end(), [](const ContentCell &a, const ContentCell &b) {
            return a.object->rect.left() < b.object->rect.left();
        });
        lines.append(line);
    }
    return lines;
}

QList<double> ContentLines::columnEdges(const ReportContent &content)
{
    QList<double> edges;
    for (const ReportArea &area : content.definition.areas) {
        for (const ReportSection &section : area.sections) {
            for (const ReportObject &object : section.objects) {
                if (isExported(object) && !edges.contains(object.rect.left()))
                    edges.append(object.rect.left());
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}
