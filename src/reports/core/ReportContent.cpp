/*
 * Gives an object's displayed text: its fixed text, or its band value formatted to its decimals.
 */
#include "ReportContent.h"

QString ReportContent::text(const ContentBand &band, int index) const
{
    const ReportObject &obj = object(band, index);
    if (obj.kind == ReportObject::Kind::Text)
        return obj.text;
    return band.values.value(index).displayText(obj.decimals);
}
