/*
 * Opens a links-grid cell editor only once the model's requestEdit agrees: a text editor for Link
 * and Description, or a lookup box of the link types for Link Type.
 */
#include "ItemLinksDelegate.h"

#include "ItemLinksModel.h"

#include <QComboBox>

ItemLinksDelegate::ItemLinksDelegate(ItemLinksModel *model, QObject *parent)
    : LookupCellDelegate(parent)
    , m_model(model)
{
}

QWidget *ItemLinksDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_model->requestEdit(index))
        return nullptr;
    // Description passes 255 to textEditor, and every other column that reaches here passes 0.
    if (index.column() != ItemLinksModel::LinkType)
        return textEditor(
            parent, option, index, index.column() == ItemLinksModel::Description ? 255 : 0);
    QStringList types = m_model->linkTypes();
    types.sort(Qt::CaseInsensitive);
    return lookupEditor(parent, QStringLiteral("cboLinkEdit"), types, 30);
}
