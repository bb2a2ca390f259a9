#include "GridDelegate.h"

#include "GridAppearance.h"

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected) || !GridAppearance::blends(option->widget))
        return;
    // The row was highlighted already (the grid's highlight is see-through): the cell keeps its
    // text colour and adds no second layer.
    option->palette.setColor(QPalette::Highlight, Qt::transparent);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    option->palette.setColor(QPalette::HighlightedText,
        foreground.isValid() ? foreground.value<QColor>() : option->palette.color(QPalette::Text));
}
