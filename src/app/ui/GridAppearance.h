#pragma once

#include <QString>

class QAbstractItemView;
class QWidget;

// The user's grid settings on a grid of the program: the background (GridBackground), every
// other row's colour (GridAlternateRowColor), the grid lines (ShowGridLines), the see-through
// selection (GridAlphaBlendSelection) and the heading style (GridStyle: 0 raised, 1 flat,
// 2 the desktop's, 3 shaded). Every grid follows them from its construction on.
class GridAppearance
{
public:
    // Applies the settings to the grid now and again whenever the settings of the run are
    // announced as stored, for as long as the grid lives. A grid drawing with the view's own
    // delegate gets a GridDelegate, so that its blended selection keeps the text readable.
    static void follow(QAbstractItemView *grid);
    // Applies the settings of the run to the grid once.
    static void apply(QAbstractItemView *grid);
    // Whether the grid blends its selection (as last applied).
    static bool blends(const QWidget *grid);
    // The style sheet of the headings for a GridStyle.
    static QString headerStyleSheet(int gridStyle);
};
