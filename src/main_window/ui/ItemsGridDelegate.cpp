#include "ItemsGridDelegate.h"

#include "ItemsGridModel.h"

#include <QComboBox>
#include <QLineEdit>

namespace
{
const char *const kIndex = "Index";
} // namespace

ItemsGridDelegate::ItemsGridDelegate(ItemsGridModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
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
    if (m_model->isLookupColumn(column)) {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cboItemEdit"));
        box->setProperty(kIndex, column);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(m_model->lookupList(column));
        if (limit > 0)
            box->lineEdit()->setMaxLength(limit);
        return box;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && limit > 0)
        line->setMaxLength(limit);
    return editor;
}

// The drop-down selects the entry equal to the cell (none when the table lacks it; the box
// then still shows the cell's text, so that leaving it unchanged changes nothing).
void ItemsGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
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

void ItemsGridDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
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
