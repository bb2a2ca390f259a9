#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Database;
class Recordset;

// Every item of the data file in the order the user chose: the main window's current item is
// the current row of this recordset. The recordset is a dynaset on ItemMaster, so edits of the
// current item go through its buffer and every window reading the current item sees them.
class PrimaryItems
{
public:
    explicit PrimaryItems(Database &db);
    ~PrimaryItems();

    // The statement of the recordset in the order of a sort field: "SELECT * FROM ItemMaster
    // ORDER BY <field>;", a name with a blank in square brackets.
    static QString orderStatement(const QString &sortField);

    // The column names of ItemMaster in table order.
    QStringList columnNames() const;
    // Whether a name is a column of ItemMaster (compared without regard to case).
    bool isColumn(const QString &name) const;

    // Reopens the recordset sorted by a column of ItemMaster and moves to the last item.
    // A name that is no column is refused: false, and the recordset stays as it was.
    // Sorting by a column the first time makes an index for it, so later sorts are quick.
    bool open(const QString &sortField);
    QString sortField() const { return m_sortField; }

    // mrsPrimary; null before the first open.
    Recordset *rs() const { return m_rs.get(); }
    bool isOpen() const { return m_rs != nullptr; }
    // A current row: not before the first, not after the last, not empty.
    bool hasCurrent() const;
    long count() const;
    // The current item's number, 0 without a current row.
    long itemNo() const;
    // The current row's position counted from 1, 0 without a current row.
    long position() const;
    // Moves to the item at a position counted from 1; false when out of range.
    bool moveToPosition(long position);
    // Finds the first item with the number; false (and the current row kept) when none.
    bool findItem(long itemNo);

    // The moves of the navigation buttons: 0 first, 1 next, 2 previous, 3 last. Answers false
    // when the move ran into an end of a non-empty set (the caller beeps); the current row is
    // then the first or the last item.
    bool move(int index);

    // The bookmark of the current row (null without one) and a return to it.
    QVariant bookmark() const;
    bool setBookmark(const QVariant &bookmark);

    // Writes one column of the item with the given number through the recordset and saves it;
    // the item becomes the current row. False when there is no such item.
    bool saveValue(long itemNo, const QString &column, const QVariant &value);

    // Reopens in the same order after other windows added or removed items; keeps the current
    // item when it still exists, else goes to the last.
    void requery();

private:
    void ensureSortIndex(const QString &column);

    Database &m_db;
    std::unique_ptr<Recordset> m_rs;
    QString m_sortField;
    mutable QStringList m_columns;
};
