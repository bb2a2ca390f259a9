/*
 * Two-column table model over a list of IconRow values that setRows replaces as a whole. Views
 * read the key word and file name as text, with the picture from the shared KeyWordImageList
 * beside the key word. Edits never change m_rows; they are passed out through keyWordEdited, so an
 * accepted change shows only after the owner calls setRows again.
 */
#include "IconGridModel.h"

#include "KeyWordImageList.h"

// Only a reference to the pictures is kept, so the list must outlive the model.
IconGridModel::IconGridModel(const KeyWordImageList &pictures, QObject *parent)
    : QAbstractTableModel(parent)
    , m_pictures(pictures)
{
}

void IconGridModel::setRows(const QList<IconRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int IconGridModel::rowOf(const QString &keyWord) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // If two key words differ only in case, the first matching row wins.
        if (m_rows.at(i).keyWord.compare(keyWord, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int IconGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int IconGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IconGridModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end of the list give an empty value.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const IconRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == KeyWordColumn ? row.keyWord : row.fileName;
    case Qt::DecorationRole:
        if (index.column() == KeyWordColumn)
            return m_pictures.icon(row.keyWord);
        return {};
    default:
        return {};
    }
}

QVariant IconGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == KeyWordColumn ? QStringLiteral("KeyWord") : QStringLiteral("IconFileName");
}

Qt::ItemFlags IconGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == KeyWordColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool IconGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != KeyWordColumn)
        return false;
    emit keyWordEdited(index.row(), value.toString());
    // Returning false tells the view the edit was not stored, so the cell keeps the old key word
    // until the rows are set again.
    return false;
}
