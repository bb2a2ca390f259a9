#pragma once

class QAbstractItemView;

// The number of whole rows a list shows: its visible height divided by its row height.
int VisibleRowCount(const QAbstractItemView *list);
// Scrolls the list so that the row (the current row when row is -1) is visible: a row below
// the view ends up at the bottom, a row above it at the top.
void ScrollToRow(QAbstractItemView *list, int row = -1);
