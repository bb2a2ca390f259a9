#include "ReportLayout.h"

#include "ReportFonts.h"

#include <QRegularExpression>
#include <QTextLayout>

ReportLayout::ReportLayout(ReportContent content)
    : m_content(std::move(content))
{
    for (const ContentBand &band : m_content.pageHeader)
        m_header.append(measure(band));
    for (const ContentBand &band : m_content.pageFooter)
        m_footer.append(measure(band));
    m_body.reserve(m_content.bands.size());
    for (const ContentBand &band : m_content.bands)
        m_body.append(measure(band));
    layout();
}

const BandMetrics &ReportLayout::metrics(const PlacedBand &placed) const
{
    switch (placed.list) {
    case PlacedBand::List::Header:
        return m_header.at(placed.index);
    case PlacedBand::List::Footer:
        return m_footer.at(placed.index);
    default:
        return m_body.at(placed.index);
    }
}

const ContentBand &ReportLayout::band(const PlacedBand &placed) const
{
    switch (placed.list) {
    case PlacedBand::List::Header:
        return m_content.pageHeader.at(placed.index);
    case PlacedBand::List::Footer:
        return m_content.pageFooter.at(placed.index);
    default:
        return m_content.bands.at(placed.index);
    }
}

const QFontMetricsF &ReportLayout::fontMetrics(const ReportObject &object)
{
    auto it = m_fontMetrics.find(&object);
    if (it == m_fontMetrics.end())
        it = m_fontMetrics.insert(&object, ReportFonts::metrics(object.font));
    return *it;
}

// The lines an object shows: its text split at line breaks and, when it can grow or wraps,
// wrapped at word boundaries to its width (a word longer than the width is broken).
QStringList ReportLayout::wrap(const QString &text, const ReportObject &object, bool canGrow)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList paragraphs = text.contains(u'\r') || text.contains(u'\n')
        ? text.split(lineBreak)
        : QStringList { text };
    if (!canGrow)
        return paragraphs;
    const QFontMetricsF &fm = fontMetrics(object);
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        if (fm.horizontalAdvance(paragraph) <= object.rect.width()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph,
            ReportFonts::font(object.font, ReportFonts::measuringDevice()),
            const_cast<QPaintDevice *>(ReportFonts::measuringDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(object.rect.width());
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

BandMetrics ReportLayout::measure(const ContentBand &band)
{
    const ReportSection &section = m_content.section(band);
    BandMetrics metrics;
    metrics.height = section.height;
    metrics.lines.resize(section.objects.size());
    for (int i = 0; i < section.objects.size(); ++i) {
        const ReportObject &object = section.objects.at(i);
        if (object.kind == ReportObject::Kind::Line || object.kind == ReportObject::Kind::Box
            || object.kind == ReportObject::Kind::Picture
            || object.kind == ReportObject::Kind::QrCode)
            continue;
        const QString text = m_content.text(band, i);
        if (text.isEmpty())
            continue;
        const bool grows = object.canGrow && object.isFieldObject();
        metrics.lines[i] = wrap(text, object, grows || object.wrap);
        if (grows) {
            const double needed = metrics.lines[i].size() * fontMetrics(object).lineSpacing();
            metrics.height = std::max(
                metrics.height, object.rect.top() + std::max(needed, object.rect.height()));
        }
    }
    return metrics;
}

// Places the page header or footer bands from y down; answers the y below them.
double ReportLayout::placeFixed(ReportPage &page, PlacedBand::List list, double y)
{
    const QVector<BandMetrics> &metrics = list == PlacedBand::List::Header ? m_header : m_footer;
    for (int i = 0; i < metrics.size(); ++i) {
        page.bands.append(PlacedBand { list, i, y });
        y += metrics.at(i).height;
    }
    return y;
}

void ReportLayout::startPage(bool first)
{
    const PageSetup &setup = m_content.definition.page;
    double footerHeight = 0;
    for (const BandMetrics &m : m_footer)
        footerHeight += m.height;
    ReportPage page;
    placeFixed(page, PlacedBand::List::Footer,
        setup.pageSize().height() - setup.marginBottom - footerHeight);
    m_pages.append(page);
    m_bodyBottom = setup.pageSize().height() - setup.marginBottom - footerHeight;
    m_y = setup.marginTop;
    if (!first)
        m_y = placeFixed(m_pages.last(), PlacedBand::List::Header, m_y);
}

void ReportLayout::layout()
{
    static const int reportHeader
        = int(ReportDefinition::areaOrder().indexOf(QStringLiteral("RH")));
    static const int reportFooter
        = int(ReportDefinition::areaOrder().indexOf(QStringLiteral("RF")));
    startPage(true);
    bool headerPlaced = false;
    bool breakPending = false;
    int bandsOnPage = 0;
    for (int i = 0; i < m_content.bands.size(); ++i) {
        const ContentBand &band = m_content.bands.at(i);
        if (!headerPlaced && band.area != reportHeader) {
            m_y = placeFixed(m_pages.last(), PlacedBand::List::Header, m_y);
            headerPlaced = true;
        }
        const double height = m_body.at(i).height;
        const bool forcedBreak = breakPending && band.area != reportFooter;
        if (forcedBreak || (bandsOnPage > 0 && m_y + height > m_bodyBottom)) {
            startPage(false);
            bandsOnPage = 0;
        }
        breakPending = false;
        m_pages.last().bands.append(PlacedBand { PlacedBand::List::Body, i, m_y });
        if (band.groupLevel > 0 && ReportDefinition::areaOrder().at(band.area).startsWith(u"GH")
            && (m_groups.isEmpty() || m_groups.last().level != band.groupLevel
                || m_groups.last().value != band.groupValue
                || m_groups.last().page != pageCount() - 1))
            m_groups.append(GroupStart { band.groupLevel, band.groupValue, pageCount() - 1 });
        m_y += height;
        ++bandsOnPage;
        breakPending = band.newPageAfter;
    }
    if (!headerPlaced)
        placeFixed(m_pages.last(), PlacedBand::List::Header, m_y);
}
