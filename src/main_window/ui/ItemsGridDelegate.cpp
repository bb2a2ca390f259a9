#include "ItemsGridDelegate.h"

#include "ItemsGridModel.h"

#include <QComboBox>

namespace
{
const char *const kIndex = "Index";
} // namespace

ItemsGridDelegate::ItemsGridDelegate(ItemsGridModel *model, QObject *parent)
    : LookupCellDelegate(parent)
    , m_model(model)
{
}

QWidget *ItemsGridDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_model->requestEdit(index))
        return nullptr;
    const int column = index.column();
    const int limit = m_model->textLimit(column);
    if (!m_model->isLookupColumn(column))
        return textEditor(parent, option, index, limit);
    QComboBox *box
        = lookupEditor(parent, QStringLiteral("cboItemEdit"), m_model->lookupList(column), limit);
    box->setProperty(kIndex, column);
    return box;
}

void ItemsGridDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_blendSelection || !(option->state & QStyle::State_Selected))
        return;
    // The row was highlighted already (the view's highlight is see-through): the cell keeps
    // the row's text colour and adds no second layer.
    option->palette.setColor(QPalette::Highlight, Qt::transparent);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    option->palette.setColor(QPalette::HighlightedText,
        foreground.isValid() ? foreground.value<QColor>() : option->palette.color(QPalette::Text));
}
