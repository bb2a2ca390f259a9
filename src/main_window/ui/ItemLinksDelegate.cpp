#include "ItemLinksDelegate.h"

#include "ItemLinksModel.h"

#include <QComboBox>
#include <QLineEdit>

ItemLinksDelegate::ItemLinksDelegate(ItemLinksModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QWidget *ItemLinksDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_model->requestEdit(index))
        return nullptr;
    if (index.column() != ItemLinksModel::LinkType) {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor);
            line && index.column() == ItemLinksModel::Description)
            line->setMaxLength(255);
        return editor;
    }
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cboLinkEdit"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    QStringList types = m_model->linkTypes();
    types.sort(Qt::CaseInsensitive);
    box->addItems(types);
    box->lineEdit()->setMaxLength(30);
    return box;
}

void ItemLinksDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    const int entry = box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(entry);
    if (entry < 0)
        box->setEditText(text);
}

void ItemLinksDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
