#pragma once

#include <QStyledItemDelegate>

// The delegate every grid of the program draws its cells with (editors derive from it): while
// the grid blends its selection (GridAppearance), a selected cell keeps its own text colour
// under the row's see-through highlight.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
