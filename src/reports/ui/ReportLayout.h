#pragma once

#include "ReportContent.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

// A band's size once its can-grow objects have wrapped: the height and, per object, the lines
// it shows.
struct BandMetrics {
    double height = 0;
    QVector<QStringList> lines;
};

// Where a band lies on a page.
struct PlacedBand {
    enum class List { Body, Header, Footer };
    List list = List::Body;
    int index = 0; // into the content's bands, page header or page footer
    double y = 0; // top, in points from the top of the page
    // A band taller than a page is printed in slices: the slice starts this far below the
    // band's top and is this tall (0: the whole band).
    double offset = 0;
    double sliceHeight = 0;
};

struct ReportPage {
    QList<PlacedBand> bands;
};

// A group header and the page it starts on, for the group tree.
struct GroupStart {
    int level = 0;
    QString value;
    int page = 0;
};

// Lays a report's bands out on pages: the report header on the first page, then the page
// header on every page (below the report header, on the page where that ends), the bands in
// order with a new page where one does not fit or where an area asks for one, the page footer
// at the foot of every page. Can-grow objects wrap their text to their width and make their
// section taller; a band that grows taller than a page continues on the following pages, cut
// between two lines of its text.
class ReportLayout
{
public:
    explicit ReportLayout(ReportContent content);

    const ReportContent &content() const { return m_content; }
    int pageCount() const { return int(m_pages.size()); }
    const ReportPage &page(int index) const { return m_pages.at(index); }
    const BandMetrics &metrics(const PlacedBand &placed) const;
    const ContentBand &band(const PlacedBand &placed) const;
    const QList<GroupStart> &groupStarts() const { return m_groups; }

private:
    BandMetrics measure(const ContentBand &band);
    QStringList wrap(const QString &text, const ReportObject &object, bool canGrow);
    const QFontMetricsF &fontMetrics(const ReportObject &object);
    double placeFixed(ReportPage &page, PlacedBand::List list, double y);
    void startPage(bool first);
    void layout();
    double pageRoom() const;
    void placeSliced(int index);
    double cutBefore(int index, double limit);

    ReportContent m_content;
    QVector<BandMetrics> m_body, m_header, m_footer;
    QList<ReportPage> m_pages;
    QList<GroupStart> m_groups;
    QHash<const ReportObject *, QFontMetricsF> m_fontMetrics;
    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_headerPlaced = false; // the page header is on the page (after the report header)
};
