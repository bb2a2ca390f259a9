/*
 * Turns a report's content into pages. The constructor first measures every band (wrapping
 * can-grow text and growing its height), then layout walks the body bands top to bottom: it places
 * the page header once the report header is done, breaks pages when a band does not fit or its
 * area asks for one, and hands bands taller than a page to placeSliced, which uses cutBefore to
 * end slices between lines of text. startPage puts the page footer at each page's foot and sets
 * the cursor fields m_y and m_bodyBottom that placement reads; m_groups records where group
 * headers start.
 */
#include "ReportLayout.h"

#include "ReportFonts.h"

#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

ReportLayout::ReportLayout(ReportContent content)
    : m_content(std::move(content))
{
    // Measuring comes before layout: startPage reads the footer heights and layout the body
    // heights.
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
    // The body list is the default, so a placed band with List::Body reads the content's bands.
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
    // Objects are keyed by address, which stays valid because the content is not changed after
    // construction. The returned reference is used before another object is looked up, as a new
    // insertion may move the stored entries.
    auto it = m_fontMetrics.find(&object);
    if (it == m_fontMetrics.end())
        it = m_fontMetrics.insert(&object, ReportFonts::metrics(object.font));
    return *it;
}

// The lines an object shows: its text split at line breaks and, when it can grow or wraps,
// wrapped at word boundaries to its width (a word longer than the width is broken).
QStringList ReportLayout::wrap(const QString &text, const ReportObject &object, bool canGrow)
{
    // "\r\n" comes first, so a Windows line end gives one break rather than an empty line between
    // two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList paragraphs = text.contains(u'\r') || text.contains(u'\n')
        ? text.split(lineBreak)
        : QStringList { text };
    // Text that does not wrap keeps only its own line breaks; a line wider than the object is left
    // as it is.
    if (!canGrow)
        return paragraphs;
    const QFontMetricsF &fm = fontMetrics(object);
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        // A paragraph that fits, including an empty one, is kept as it is, so blank lines stay
        // blank.
        if (fm.horizontalAdvance(paragraph) <= object.rect.width()) {
            lines.append(paragraph);
            continue;
        }
        // Wrapping uses the same font and 72 dpi device as measuring, so the breaks match the
        // widths layout reckons with.
        QTextLayout layout(paragraph,
            ReportFonts::font(object.font, ReportFonts::measuringDevice()),
            const_cast<QPaintDevice *>(ReportFonts::measuringDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(object.rect.width());
            // Trimming drops the spaces left at a wrap point, so a wrapped line does not start
            // with one.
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
    // One entry per object, left empty for lines, boxes, pictures, QR codes and empty texts.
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
        // Only a can-grow field object makes the band taller; an object that only wraps keeps its
        // own height, so its extra lines lie outside it.
        const bool grows = object.canGrow && object.isFieldObject();
        metrics.lines[i] = wrap(text, object, grows || object.wrap);
        if (grows) {
            // For example, five lines at a spacing of 14 points in an object with top 10 and
            // height 12 need 70 points, so the band becomes at least 10 + 70 = 80 points high.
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
    // The footer sits at the foot of the page, above the bottom margin: on a 842-point page with a
    // 36-point margin and 50 points of footer it starts at 756, which is also where the body must
    // end.
    double footerHeight = 0;
    for (const BandMetrics &m : m_footer)
        footerHeight += m.height;
    ReportPage page;
    placeFixed(page, PlacedBand::List::Footer,
        setup.pageSize().height() - setup.marginBottom - footerHeight);
    m_pages.append(page);
    m_bodyBottom = setup.pageSize().height() - setup.marginBottom - footerHeight;
    m_y = setup.marginTop;
    // The page header follows the report header: a page the report header goes on to gets it
    // where the report header ends.
    if (!first && m_headerPlaced)
        m_y = placeFixed(m_pages.last(), PlacedBand::List::Header, m_y);
}

void ReportLayout::layout()
{
    // Positions of the report header and report footer areas in the area order, compared with each
    // band's area.
    static const int reportHeader
        = int(ReportDefinition::areaOrder().indexOf(QStringLiteral("RH")));
    static const int reportFooter
        = int(ReportDefinition::areaOrder().indexOf(QStringLiteral("RF")));
    startPage(true);
    bool breakPending = false;
    int bandsOnPage = 0;
    for (int i = 0; i < m_content.bands.size(); ++i) {
        const ContentBand &band = m_content.bands.at(i);
        // The page header goes on the first page just below the last report header band, or at the
        // top when there is none.
        if (!m_headerPlaced && band.area != reportHeader) {
            m_y = placeFixed(m_pages.last(), PlacedBand::List::Header, m_y);
            m_headerPlaced = true;
        }
        const double height = m_body.at(i).height;
        // A pending break does not push the report footer onto a page of its own.
        const bool forcedBreak = breakPending && band.area != reportFooter;
        const bool tall = height > pageRoom();
        // A page that holds nothing yet never breaks, and a band taller than a page does not break
        // here, since placeSliced decides where it starts.
        if (forcedBreak || (bandsOnPage > 0 && !tall && m_y + height > m_bodyBottom)) {
            startPage(false);
            bandsOnPage = 0;
        }
        breakPending = false;
        if (tall) {
            placeSliced(i);
            ++bandsOnPage;
            breakPending = band.newPageAfter;
            continue;
        }
        m_pages.last().bands.append(PlacedBand { PlacedBand::List::Body, i, m_y });
        // A group header is recorded only when it differs from the last one in level, value or
        // page, so the same group repeated on one page appears once in the tree.
        if (band.groupLevel > 0 && ReportDefinition::areaOrder().at(band.area).startsWith(u"GH")
            && (m_groups.isEmpty() || m_groups.last().level != band.groupLevel
                || m_groups.last().value != band.groupValue
                || m_groups.last().page != pageCount() - 1))
            m_groups.append(GroupStart { band.groupLevel, band.groupValue, pageCount() - 1 });
        m_y += height;
        ++bandsOnPage;
        breakPending = band.newPageAfter;
    }
    // A report with only report header bands, or none, still gets its page header below them.
    if (!m_headerPlaced)
        placeFixed(m_pages.last(), PlacedBand::List::Header, m_y);
}

// The height a body band has on a page after the first: between the page header and footer.
double ReportLayout::pageRoom() const
{
    double header = 0;
    for (const BandMetrics &m : m_header)
        header += m.height;
    // For example, a body bottom of 756, a top margin of 36 and 40 points of page header leave 680
    // points.
    return m_bodyBottom - m_content.definition.page.marginTop - header;
}

// Places a band taller than a page in slices, from where the page has got to (or from the
// next page when only a sliver is left), each slice ending between two lines of text.
void ReportLayout::placeSliced(int index)
{
    // 36 points is half an inch: less room than that is not worth starting a slice in.
    static constexpr double Sliver = 36;
    const double height = m_body.at(index).height;
    if (m_bodyBottom - m_y < Sliver)
        startPage(false);
    double offset = 0;
    while (m_y + height - offset > m_bodyBottom) {
        const double room = m_bodyBottom - m_y;
        double cut = cutBefore(index, offset + room);
        // When cutBefore finds no clean line above the limit, the slice ends at the page's foot
        // and text may be cut through.
        if (cut <= offset)
            cut = offset + room; // nothing can be cut cleanly: cut at the page's foot
        m_pages.last().bands.append(
            PlacedBand { PlacedBand::List::Body, index, m_y, offset, cut - offset });
        offset = cut;
        startPage(false);
    }
    m_pages.last().bands.append(
        PlacedBand { PlacedBand::List::Body, index, m_y, offset, height - offset });
    // The cursor moves only by the last slice, which is what lies on the current page.
    m_y += height - offset;
}

// The lowest point of a band at or above limit where no object is cut through: between two
// lines of a can-grow text, or above an object that would be.
double ReportLayout::cutBefore(int index, double limit)
{
    const ContentBand &band = m_content.bands.at(index);
    const ReportSection &section = m_content.section(band);
    const BandMetrics &metrics = m_body.at(index);
    double cut = limit;
    // Moving the cut up can put it through an object it had cleared, so the scan repeats until a
    // whole pass leaves it where it is; the cut only ever moves up.
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < section.objects.size(); ++i) {
            const ReportObject &object = section.objects.at(i);
            const QRectF rect = object.rect.normalized();
            const bool grows = object.canGrow && object.isFieldObject();
            const double spacing = grows ? fontMetrics(object).lineSpacing() : 0;
            const double bottom = rect.top()
                + (grows ? std::max(rect.height(), metrics.lines.at(i).size() * spacing)
                         : rect.height());
            // Only objects the cut passes through, with their top above it and their bottom below
            // it, move it.
            if (rect.top() >= cut || cut >= bottom)
                continue;
            // A can-grow object moves the cut up to the last line boundary: top 100, spacing 14
            // and cut 150 give 100 + 3 × 14 = 142. Any other object moves it to its top.
            const double below = grows && spacing > 0
                ? rect.top() + std::floor((cut - rect.top()) / spacing) * spacing
                : rect.top();
            if (below < cut) {
                cut = below;
                moved = true;
            }
        }
    }
    return cut;
}
