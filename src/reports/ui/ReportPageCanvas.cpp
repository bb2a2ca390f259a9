/*
 * Lays out a report's pages in one column, each page one gap below the last and one gap in from
 * the left, and sizes the widget to hold them all at the current scale. setLayout and setScale
 * both recompute that size and schedule a repaint. paintEvent maps the area to repaint onto a
 * range of pages through pageAt. It then paints each of those pages through a single
 * ReportPainter, with the painter moved to the page and scaled so that it works in points. The
 * list of painted pages is rebuilt on every paint event.
 */
#include "ReportPageCanvas.h"

#include "ReportLayout.h"
#include "ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>

ReportPageCanvas::ReportPageCanvas(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel of the event area is filled (dark background, then pages), so Qt need not erase
    // the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ReportPageCanvas::~ReportPageCanvas() = default;

void ReportPageCanvas::setLayout(const ReportLayout *layout)
{
    m_layout = layout;
    // The painter keeps a reference to the layout, so it is rebuilt whenever the layout changes
    // and dropped along with it.
    m_painter = layout ? std::make_unique<ReportPainter>(*layout) : nullptr;
    resizeToPages();
    update();
}

void ReportPageCanvas::setScale(double scale)
{
    m_scale = scale;
    resizeToPages();
    update();
}

QSize ReportPageCanvas::pageSizeOnScreen() const
{
    if (!m_layout)
        return {};
    return (m_layout->content().definition.page.pageSize() * m_scale).toSize();
}

int ReportPageCanvas::pageTop(int page) const
{
    // Pages sit at a fixed step of page height plus gap: with 100-pixel pages, page 2 starts at 12
    // + 2 * 112 = 236.
    return gap + page * (pageSizeOnScreen().height() + gap);
}

int ReportPageCanvas::pageAt(int y) const
{
    if (!m_layout || m_layout->pageCount() == 0)
        return 0;
    const int step = pageSizeOnScreen().height() + gap;
    // Subtracting half a gap counts the gap above a page as part of that page, and max(1, step)
    // avoids a division by zero for a page with no height. With a step of 112, y 120 gives (120 -
    // 6) / 112 = page 1.
    return std::clamp((y - gap / 2) / std::max(1, step), 0, m_layout->pageCount() - 1);
}

void ReportPageCanvas::resizeToPages()
{
    const QSize page = pageSizeOnScreen();
    const int pages = m_layout ? m_layout->pageCount() : 0;
    // The height is the top of a page after the last one, which leaves one gap below the final
    // page; with no layout it is just one gap.
    resize(page.width() + 2 * gap, pageTop(pages));
}

void ReportPageCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    // Cleared before the early return, so a canvas without a layout reports no painted pages.
    m_painted.clear();
    if (!m_layout)
        return;
    const QSize size = pageSizeOnScreen();
    // The top and bottom may fall in gaps, so the range can include a page whose frame misses the
    // area; the intersects check below skips such a page.
    const int first = pageAt(event->rect().top());
    const int last = pageAt(event->rect().bottom());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int page = first; page <= last; ++page) {
        const QRect frame(QPoint(gap, pageTop(page)), size);
        if (!frame.intersects(event->rect()))
            continue;
        painter.fillRect(frame.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(frame, Qt::white);
        painter.save();
        painter.setClipRect(frame);
        painter.translate(frame.topLeft());
        // After the translate and scale, the page painter works in points from the page's top left
        // corner, and the clip keeps band content inside the page frame.
        painter.scale(m_scale, m_scale);
        m_painter->paintPage(painter, page, this);
        painter.restore();
        m_painted.append(page);
    }
}
