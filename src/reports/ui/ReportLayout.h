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
// header on every page, the bands in order with a new page where one does not fit or where an
// area asks for one, the page footer at the foot of every page. Can-grow objects wrap their
// text to their width and make their section taller.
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

    ReportContent m_content;
    QVector<BandMetrics> m_body, m_header, m_footer;
    QList<ReportPage> m_pages;
    QList<GroupStart> m_groups;
    QHash<const ReportObject *, QFontMetricsF> m_fontMetrics;
    double m_y = 0;
    double m_bodyBottom = 0;
};
