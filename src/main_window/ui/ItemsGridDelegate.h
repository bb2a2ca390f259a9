#pragma once

#include "LookupCellDelegate.h"

class ItemsGridModel;

// Cell editors of the items grid. An editor opens only when the model agrees to the edit
// (refusals show their message there). Lookup columns edit in a drop-down box "cboItemEdit"
// (its property "Index" is the column) filled from the column's lookup table, with the cell's
// entry selected; other columns edit as text, limited to the column's width.
class ItemsGridDelegate : public LookupCellDelegate
{
    Q_OBJECT
public:
    ItemsGridDelegate(ItemsGridModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    ItemsGridModel *m_model;
};
