#include "ColourValue.h"

QColor ColourFromBgr(long value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

QColor ColourFromValue(long value, const QPalette &palette)
{
    if (!(value & 0x80000000L))
        return ColourFromBgr(value);
    switch (value & 0xff) {
    case 1: // desktop
    case 4: // menu
        return palette.color(QPalette::Window);
    case 2: // active caption
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::Text);
    case 9: // caption text
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 12: // application workspace
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 15: // button face
        return palette.color(QPalette::Button);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 21: // dark 3-D shadow
    case 6: // window frame
        return palette.color(QPalette::Shadow);
    case 22: // 3-D light
        return palette.color(QPalette::Midlight);
    case 23: // tool tip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tool tip background
        return palette.color(QPalette::ToolTipBase);
    default: // 5, window background, and the rest
        return palette.color(QPalette::Base);
    }
}
