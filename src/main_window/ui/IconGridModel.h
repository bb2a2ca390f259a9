#pragma once

#include "IconStore.h"

#include <QAbstractTableModel>

class KeyWordImageList;

// The grid of the icon manager: one row per row of qryIcons (key word and file name, headed by
// the query's field names), each with its picture from the key-word pictures. Only the key
// word can be edited; an edited key word is not taken into the grid but offered to the window
// (keyWordEdited), which decides and fills the grid again.
class IconGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { KeyWordColumn, FileNameColumn, ColumnCount };

    explicit IconGridModel(const KeyWordImageList &pictures, QObject *parent = nullptr);

    void setRows(const QList<IconRow> &rows);
    const IconRow &iconRow(int row) const { return m_rows.at(row); }
    // The row of a key word (without regard to case), -1 when none.
    int rowOf(const QString &keyWord) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // An edit of a row's key word ended with this text.
    void keyWordEdited(int row, const QString &text);

private:
    const KeyWordImageList &m_pictures;
    QList<IconRow> m_rows;
};
