/*
 * Sizes report fonts so that text measures the same number of points on any device.
 * measuringDevice is a 1 by 1 image at 72 dpi, where one unit is one point; font divides the point
 * size by the device's dpi over 72, which the painter's scaling from points to device units
 * cancels again.
 */
#include "ReportFonts.h"

#include <QHash>
#include <QImage>

const QPaintDevice *ReportFonts::measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 72 / 0.0254 rounds to 2835 dots per metre, which reads back as 72 dots per inch.
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont ReportFonts::font(const ReportFont &font, const QPaintDevice *device)
{
    QFont f(font.family);
    // For example, a 10-point font on a 600 dpi device gets 10 × 72 / 600 = 1.2 points, and the
    // painter's scale of 600 / 72 brings it back to 10 points; on the measuring device it stays
    // 10.
    f.setPointSizeF(font.pointSize * 72.0 / device->logicalDpiY());
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Hinting and kerning depend on the device, and turning them off keeps widths measured at 72
    // dpi valid on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFontMetricsF ReportFonts::metrics(const ReportFont &font)
{
    // QFontMetricsF measures in the device's units; at 72 dpi these are points.
    const QPaintDevice *device = measuringDevice();
    return QFontMetricsF(ReportFonts::font(font, device), device);
}
