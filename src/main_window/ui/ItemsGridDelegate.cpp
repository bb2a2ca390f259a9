/*
 * Builds the items grid's cell editors after asking the model whether the cell may be edited,
 * returning no editor when it refuses; lookup columns get a drop-down tagged with their column,
 * others a text editor capped at the column's limit.
 */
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
    // A refused edit opens no editor at all; requestEdit has already shown any refusal message.
    if (!m_model->requestEdit(index))
        return nullptr;
    const int column = index.column();
    const int limit = m_model->textLimit(column);
    if (!m_model->isLookupColumn(column))
        return textEditor(parent, option, index, limit);
    QComboBox *box
        = lookupEditor(parent, QStringLiteral("cboItemEdit"), m_model->lookupList(column), limit);
    // The column number rides on the box as a property so it can be read back from the editor
    // later.
    box->setProperty(kIndex, column);
    return box;
}
