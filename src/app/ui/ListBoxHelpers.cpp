/*
 * Row-count and scroll helpers for item views, both working on column 0 under the view's root.
 */
#include "ListBoxHelpers.h"

#include <QAbstractItemView>

int VisibleRowCount(const QAbstractItemView *list)
{
    if (!list)
        return 0;
    int rowHeight = list->sizeHintForRow(0);
    // With no usable row hint the font height stands in; for example, a 200-pixel viewport and
    // 16-pixel rows give 12.
    if (rowHeight <= 0)
        rowHeight = list->fontMetrics().height();
    return rowHeight > 0 ? list->viewport()->height() / rowHeight : 0;
}

void ScrollToRow(QAbstractItemView *list, int row)
{
    if (!list || !list->model())
        return;
    const QModelIndex index
        = row < 0 ? list->currentIndex() : list->model()->index(row, 0, list->rootIndex());
    if (index.isValid())
        list->scrollTo(index, QAbstractItemView::EnsureVisible);
}
