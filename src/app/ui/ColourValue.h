#pragma once

#include <QColor>
#include <QPalette>

// Colours as the settings and the due rules store them: a 0xBBGGRR value, or (settings only)
// a system colour with the high bit set and its index in the low byte.

// A 0xBBGGRR value.
QColor ColourFromBgr(long value);
// A colour setting: a 0xBBGGRR value or a system colour, taken from the palette.
QColor ColourFromValue(long value, const QPalette &palette);
