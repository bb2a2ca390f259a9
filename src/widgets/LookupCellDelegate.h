#pragma once

#include "GridDelegate.h"

#include <QStringList>

class QComboBox;

// Cell editors of a grid whose lookup columns edit in a drop-down box that also takes typed
// text. The box selects the entry equal to the cell (none when the list lacks it; the box then
// still shows the cell's text, so that leaving it unchanged changes nothing) and hands back
// what it shows. Other columns edit as the styled delegate does.
class LookupCellDelegate : public GridDelegate
{
    Q_OBJECT
public:
    using GridDelegate::GridDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // An editable drop-down box named objectName holding values; maxLength > 0 limits its text.
    static QComboBox *lookupEditor(
        QWidget *parent, const QString &objectName, const QStringList &values, int maxLength);
    // The styled delegate's editor, its text limited to maxLength when that is positive.
    QWidget *textEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index, int maxLength) const;
};
