/*
 * Paints one page of a laid-out report, band by band and object by object, offset by the page's
 * left margin and by each band's placed position. Lines and boxes are drawn directly, and QR codes
 * are drawn from the object's evaluated text. Pictures are loaded once per file path and cached.
 * Text objects draw the lines that the layout's band metrics already broke. Text styles are cached
 * per object and dropped when the device's vertical DPI changes, so one painter can serve both
 * screen and printer. A band split across pages is clipped to its slice, and only text lines that
 * fit inside that slice are drawn.
 */
#include "ReportPainter.h"

#include "QrCodeSymbol.h"
#include "ReportFonts.h"
#include "ReportLayout.h"

#include <QPainter>

#include <limits>

QString ReportPainter::pageText(const QString &kind, int pageIndex, int pageCount)
{
    // Unknown kinds give an empty string. For page index 2 of 5, PageNumber gives 3, PageCount
    // gives 5 and PageNofM gives "Page 3 of 5".
    if (kind == u"PageNumber")
        return QString::number(pageIndex + 1);
    if (kind == u"PageCount")
        return QString::number(pageCount);
    if (kind == u"PageNofM")
        return QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(pageCount);
    return {};
}

void ReportPainter::paintPage(QPainter &painter, int pageIndex, const QPaintDevice *device)
{
    // An out-of-range index paints nothing.
    if (pageIndex < 0 || pageIndex >= m_layout.pageCount())
        return;
    for (const PlacedBand &placed : m_layout.page(pageIndex).bands)
        paintBand(painter, placed, pageIndex, device);
}

void ReportPainter::paintBand(
    QPainter &painter, const PlacedBand &placed, int pageIndex, const QPaintDevice *device)
{
    const ReportContent &content = m_layout.content();
    const ContentBand &band = m_layout.band(placed);
    const BandMetrics &metrics = m_layout.metrics(placed);
    const ReportSection &section = content.section(band);
    const double left = content.definition.page.marginLeft;
    // Objects are placed relative to top, which is placed.y moved up by placed.offset. For
    // example, y 50 and offset 300 give -250, so the band's content from 300 points down lands at
    // y 50.
    const double top = placed.y - placed.offset;
    // A slice of a band taller than a page shows only its own part of the band.
    const bool slice = placed.sliceHeight > 0;
    // Without a slice the visible range is unbounded, so paintText's checks against it never stop
    // or skip a line.
    m_visibleTop = slice ? placed.y : -std::numeric_limits<double>::infinity();
    m_visibleBottom
        = slice ? placed.y + placed.sliceHeight : std::numeric_limits<double>::infinity();
    if (slice) {
        painter.save();
        // IntersectClip keeps the clip the caller set and narrows it to the slice's rows across
        // the full page width.
        painter.setClipRect(
            QRectF(0, placed.y, content.definition.page.pageSize().width(), placed.sliceHeight),
            Qt::IntersectClip);
    }
    for (int i = 0; i < section.objects.size(); ++i) {
        const ReportObject &object = section.objects.at(i);
        const QColor colour(object.colour);
        switch (object.kind) {
        case ReportObject::Kind::Line:
            painter.setPen(QPen(colour, object.lineWidth));
            painter.drawLine(object.rect.topLeft() + QPointF(left, top),
                object.rect.bottomRight() + QPointF(left, top));
            break;
        case ReportObject::Kind::Box:
            painter.setPen(QPen(colour, object.lineWidth));
            // An empty fill string draws an unfilled box. The brush is reset afterwards so that
            // later boxes do not inherit the fill.
            painter.setBrush(object.fill.isEmpty() ? QBrush() : QBrush(QColor(object.fill)));
            painter.drawRect(object.rect.translated(left, top));
            painter.setBrush(QBrush());
            break;
        case ReportObject::Kind::Picture:
            paintPicture(painter, object, top);
            break;
        case ReportObject::Kind::QrCode:
            QrCodeSymbol(content.text(band, i)).paint(painter, object.rect.translated(left, top));
            break;
        case ReportObject::Kind::Special:
            // Only Special objects whose function starts with "Page" get page text; other Special
            // objects fall through to the lines from metrics, like ordinary text. An unknown Page
            // function gives one empty line.
            if (object.function.startsWith(u"Page")) {
                paintText(painter, object,
                    { pageText(object.function, pageIndex, m_layout.pageCount()) }, top, device);
                break;
            }
            Q_FALLTHROUGH();
        default:
            // metrics.lines is indexed by the object's position in the section, so it must stay
            // parallel to section.objects.
            paintText(painter, object, metrics.lines.at(i), top, device);
            break;
        }
    }
    if (slice)
        painter.restore();
}

void ReportPainter::paintText(QPainter &painter, const ReportObject &object,
    const QStringList &lines, double top, const QPaintDevice *device)
{
    if (lines.isEmpty())
        return;
    const TextStyle &textStyle = style(object, device);
    painter.setFont(textStyle.font);
    painter.setPen(textStyle.colour);
    const double lineHeight = textStyle.lineHeight;
    const Qt::Alignment align = object.align == ReportObject::Align::Right ? Qt::AlignRight
        : object.align == ReportObject::Align::Center                      ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
    const double left = m_layout.content().definition.page.marginLeft + object.rect.left();
    // Growing field objects get room for every line they carry; other objects are cut at their own
    // height. With a lineHeight of 12 and an object 30 points high, two lines are drawn, because
    // the third would end at 36, past 30.5.
    const bool grows = object.canGrow && object.isFieldObject();
    const double bottom
        = top + object.rect.top() + (grows ? lines.size() * lineHeight : object.rect.height());
    double y = top + object.rect.top();
    for (const QString &line : lines) {
        // The half-point tolerance still draws a line that ends just past the bottom only through
        // rounding.
        if (y + lineHeight > bottom + 0.5 || y + lineHeight > m_visibleBottom + 0.5)
            break;
        // Lines that start above the slice are skipped but still advance y, so the lines after
        // them keep their positions.
        if (y < m_visibleTop - 0.5) {
            y += lineHeight;
            continue;
        }
        painter.drawText(QRectF(left, y, object.rect.width(), lineHeight),
            int(align | Qt::AlignTop | Qt::TextSingleLine), line);
        y += lineHeight;
    }
}

const ReportPainter::TextStyle &ReportPainter::style(
    const ReportObject &object, const QPaintDevice *device)
{
    // Fonts are built for the device's resolution, so styles cached for another DPI are dropped.
    // The cache is keyed by the object's address in the layout's content.
    if (device->logicalDpiY() != m_stylesDpi) {
        m_styles.clear();
        m_stylesDpi = device->logicalDpiY();
    }
    auto it = m_styles.find(&object);
    if (it == m_styles.end())
        it = m_styles.insert(&object,
            TextStyle { ReportFonts::font(object.font, device), QColor(object.colour),
                ReportFonts::metrics(object.font).lineSpacing() });
    return *it;
}

void ReportPainter::paintPicture(QPainter &painter, const ReportObject &object, double top)
{
    // Pictures are cached by the object's text, used as the image's file path. A file that fails
    // to load is cached as a null image, so it is not loaded again and paints nothing.
    auto it = m_pictures.find(object.text);
    if (it == m_pictures.end())
        it = m_pictures.insert(object.text, QImage(object.text));
    if (it->isNull())
        return;
    const QRectF target
        = object.rect.translated(m_layout.content().definition.page.marginLeft, top);
    // The image is fitted inside the object's rectangle, keeping its aspect ratio, and anchored at
    // the top left: a 200×100 image in a 50×50 rectangle is drawn at 50×25.
    const QSizeF size = QSizeF(it->size()).scaled(target.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(target.topLeft(), size), *it);
}
