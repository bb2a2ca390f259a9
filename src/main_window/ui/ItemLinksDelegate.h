#pragma once

#include "LookupCellDelegate.h"

class ItemLinksModel;

// Cell editors of the links grid. An editor opens only when the model agrees to the edit
// (refusals show their message there). The Link Type column edits in the drop-down box
// "cboLinkEdit" filled from the "Link Type" lookup table, which also takes typed text.
class ItemLinksDelegate : public LookupCellDelegate
{
    Q_OBJECT
public:
    ItemLinksDelegate(ItemLinksModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    ItemLinksModel *m_model;
};
