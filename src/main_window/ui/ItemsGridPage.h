#pragma once

#include <QWidget>

class Database;
class ItemsGridDelegate;
class ItemsGridModel;
class PrimaryItems;
class QModelIndex;
class QTableView;

// The Tabular view page: the items grid lxGridItems, one row per item, editable in place.
//
// The main window owns the main recordset (PrimaryItems) and calls GetItems whenever the page
// is shown. A row chosen in the grid is announced with itemSelected (the window finds and shows
// that item); a click on a heading sorts the grid by that column and announces sortCompleted;
// a saved cell edit announces itemEdited (the edit went through the main recordset).
class ItemsGridPage : public QWidget
{
    Q_OBJECT
public:
    ItemsGridPage(Database &db, PrimaryItems &items, QWidget *parent = nullptr);

    // (Re)fills the grid from qryItemMasterWithDueDates in the grid's order; selects the row of
    // the current item (items.itemNo()) and scrolls it to the top. The user's grid settings are
    // followed from the start (GridAppearance). No selection signal is sent while the grid fills.
    void GetItems();
    // Cell edits are refused while locked.
    void setLocked(bool locked);
    // The grid-filling flag: set while the grid fills or sorts.
    bool isFilling() const { return m_filling; }
    QTableView *grid() const { return lxGridItems; }
    ItemsGridModel *model() const { return m_model; }
    // The heading the grid is sorted by, "Item No" when not sorted.
    QString sortHeading() const;

    // Sorts by a column as a click on its heading does; the selected item stays selected.
    void sortByColumn(int column, Qt::SortOrder order);
    // Selects the row of an item and scrolls it to the top; false when the grid lacks it.
    bool selectItem(long itemNo);
    // Selects the row of the item the window moved to, scrolled into view, without announcing
    // it as a choice of the user.
    void followItem(long itemNo);

signals:
    // Selection changed: the window finds the item and shows it.
    void itemSelected(long itemNo);
    // The grid was sorted by the column with this heading: the window rewrites its status line.
    void sortCompleted(const QString &heading);
    // A cell edit of the item was saved.
    void itemEdited(long itemNo);

private:
    void currentRowChanged(const QModelIndex &current);
    void setColumnWidths();

    PrimaryItems &m_items;
    ItemsGridModel *m_model;
    ItemsGridDelegate *m_delegate;
    QTableView *lxGridItems;
    bool m_filling = false;
    bool m_prepared = false;
};
