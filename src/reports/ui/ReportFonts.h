#pragma once

#include "ReportDefinition.h"

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;

// Fonts of report objects. Pages are laid out and painted in points (1/72 inch); a font for
// a device is sized so that it measures the same number of points on every device, whatever
// its resolution, once the painter maps points onto it.
class ReportFonts
{
public:
    static QFont font(const ReportFont &font, const QPaintDevice *device);
    // Metrics in points, for laying out.
    static QFontMetricsF metrics(const ReportFont &font);
    // The device fonts are measured on: 72 dots per inch, so that one unit is one point.
    static const QPaintDevice *measuringDevice();
};
