#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

class QPainter;
class QPaintDevice;
class ReportLayout;
struct PlacedBand;
struct ReportObject;

// Paints report pages. The one painting code for the screen, the printer and PDF: the caller
// maps points onto its device (scale = device dots per inch / 72) and gives the device so that
// fonts come out at their size in points.
class ReportPainter
{
public:
    explicit ReportPainter(const ReportLayout &layout)
        : m_layout(layout)
    {
    }

    // Paints one page (0-based) in points, with the painter already scaled to points.
    void paintPage(QPainter &painter, int pageIndex, const QPaintDevice *device);

    // The text of a page-number field on a page.
    static QString pageText(const QString &kind, int pageIndex, int pageCount);

private:
    void paintBand(
        QPainter &painter, const PlacedBand &placed, int pageIndex, const QPaintDevice *device);
    void paintText(QPainter &painter, const ReportObject &object, const QStringList &lines,
        double top, const QPaintDevice *device);
    void paintPicture(QPainter &painter, const ReportObject &object, double top);

    struct TextStyle {
        QFont font;
        QColor colour;
        double lineHeight = 0;
    };
    const TextStyle &style(const ReportObject &object, const QPaintDevice *device);

    const ReportLayout &m_layout;
    QHash<QString, QImage> m_pictures;
    QHash<const ReportObject *, TextStyle> m_styles; // for the device of m_stylesDpi
    int m_stylesDpi = 0;
    // The part of the page the band being painted may show lines of text in (a slice of a tall
    // band); the whole page otherwise.
    double m_visibleTop = 0;
    double m_visibleBottom = 0;
};
