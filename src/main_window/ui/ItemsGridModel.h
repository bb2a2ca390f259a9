#pragma once

#include "DueRule.h"
#include "Field.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

class Database;
class PrimaryItems;
class SqlStatement;

// The items grid: one row per item of the stored query qryItemMasterWithDueDates, one column
// per query column headed by its name.
//
// Only the keys of the rows are read up front, in the grid's order; the rows themselves are
// read in blocks when the view asks for them and a few hundred blocks at most are kept, so
// that a file of a hundred thousand items opens and scrolls at once. A row without a due date
// is grey; otherwise the near-due rule colours it and gives its picture (the row header's
// decoration); the first cell shows "ITEMOUT" while the item is out.
//
// Sorting runs in the database: the grid's column names are the only names put into the
// ORDER BY. Cell edits go through requestEdit (may this cell be edited?) and setData (checks,
// question, lookup value, write through the main recordset, audit trail).
class ItemsGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { DueStateRole = Qt::UserRole + 1, RowPictureRole, OutRole, ItemNoRole, HasDueRole };
    // Rows read at once.
    static constexpr int BlockRows = 128;

    ItemsGridModel(Database &db, PrimaryItems &items, QObject *parent = nullptr);
    ~ItemsGridModel() override;

    // Reads the row keys again in the grid's order and forgets every row read so far; the
    // columns are read the first time. False when the query has no rows (the grid is then
    // empty) or could not be read (reported under "GetItems").
    bool fill();

    // Sorts by a column (server-side); the rows are read again. Errors are reported under
    // "lxGridItems_SortCompleted" and leave the order as it was.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The sort column, -1 while the grid is in its first order (by item number).
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The heading of the sort column, "Item No" while not sorted.
    QString sortHeading() const;

    QStringList columns() const { return m_columns; }
    // The column headed by a name, -1 when there is none.
    int column(const QString &heading) const;
    // Whether the column is edited through a drop-down of its lookup table.
    bool isLookupColumn(int column) const;
    // The most characters a text column takes, 0 for other columns.
    int textLimit(int column) const;
    // The values of a lookup column's table, for its drop-down.
    QStringList lookupList(int column) const;

    // The item number of a row (0 when the row cannot be read).
    long itemNoAt(int row) const;
    // The row of an item, -1 when it is not in the grid.
    int rowOfItem(long itemNo) const;
    // The text of a cell as edited (a money value without its currency symbol).
    QString text(int row, int column) const;

    // Forgets the rows read so far; they are read again when shown. Also done when the
    // settings of the run are announced as stored (currency symbol, early warning).
    void refreshRows();

    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A cell update (lxGridItems_RequestUpdate); false when nothing was written.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Whether a cell may be edited (lxGridItems_RequestEdit): never while locked; columns that
    // are edited elsewhere are refused with their message.
    bool requestEdit(const QModelIndex &index);

signals:
    // A cell edit of an item was saved.
    void itemEdited(long itemNo);

private:
    struct Row {
        QStringList texts;
        QDate due;
        DueState state = DueState::Normal;
        long itemNo = 0;
        bool out = false;
    };
    struct Block {
        QVector<Row> rows;
    };

    void readColumns();
    QList<qint64> readKeys() const;
    QString keySql() const;
    const Row &rowAt(int row) const;
    Block readBlock(int block) const;
    Row makeRow(const SqlStatement &st) const;
    QString cellText(int column, const QVariant &value) const;
    bool isNumberColumn(int column) const;
    bool checkValue(int column, const QString &text) const;
    QVariant storedValue(int column, const QString &text) const;
    bool confirmLookupValue(int column, const QString &text) const;
    bool save(long itemNo, int column, const QString &oldText, const QString &newText);
    void forgetRow(int row);

    Database &m_db;
    PrimaryItems &m_items;
    QStringList m_columns;
    QList<FieldDef> m_fields;
    QString m_blockSql;
    int m_itemNoColumn = 0;
    int m_dueColumn = -1;
    int m_outColumn = -1;
    QList<qint64> m_keys; // rowids of ItemMaster in the grid's order
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_locked = false;
    mutable QHash<int, Block> m_blocks;
    mutable QList<int> m_recentBlocks; // least recently used first
};
