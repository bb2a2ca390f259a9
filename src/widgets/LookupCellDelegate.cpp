/*
 * Supplies cell editors for a view: an editable combo box holding a fixed value list, or the
 * default editor with a length limit. It also moves text between the model's edit role and a combo
 * box, and leaves any other editor to QStyledItemDelegate.
 */
#include "LookupCellDelegate.h"

#include <QComboBox>
#include <QLineEdit>

QComboBox *LookupCellDelegate::lookupEditor(
    QWidget *parent, const QString &objectName, const QStringList &values, int maxLength)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setEditable(true);
    // Typed text becomes the box's text but is never added to the list; a maxLength of zero or
    // less means no limit.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(values);
    if (maxLength > 0)
        box->lineEdit()->setMaxLength(maxLength);
    return box;
}

QWidget *LookupCellDelegate::textEditor(QWidget *parent, const QStyleOptionViewItem &option,
    const QModelIndex &index, int maxLength) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && maxLength > 0)
        line->setMaxLength(maxLength);
    return editor;
}

void LookupCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    // MatchFixedString compares without case, so a stored "abc" selects a listed "ABC"; a value
    // not in the list leaves no entry chosen and is shown as typed text.
    const int entry = box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(entry);
    if (entry < 0)
        box->setEditText(text);
}

void LookupCellDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // For an editable box, currentText is the typed text, so values outside the list are saved
        // too.
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
