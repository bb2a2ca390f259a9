#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

class Database;

// The items the add-item wizard can clone: one row per item in table order, with the columns
// "Item" (the item number) and "Description". The two columns of every item are read once,
// in one statement, when the grid is opened; a filter narrows the rows to the items whose
// number starts with, or whose description holds, the text typed (without regard to case).
class CloneItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CloneItemsModel(QObject *parent = nullptr);

    // Reads the items (LoadItems). Engine errors are thrown; the rows read so far are kept.
    void load(Database &db);
    // Narrows the rows shown; an empty text shows every item.
    void setFilter(const QString &text);
    QString filter() const { return m_filter; }

    // The item number of a row shown, 0 when out of range.
    long itemNoAt(int row) const;
    // Every item read, before the filter.
    int itemCount() const { return int(m_numbers.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool matches(int item) const;
    int itemAt(int row) const;

    QVector<qint64> m_numbers;
    QVector<QString> m_descriptions;
    QVector<int> m_shown; // the items that pass the filter, by index; unused without a filter
    QString m_filter;
};
