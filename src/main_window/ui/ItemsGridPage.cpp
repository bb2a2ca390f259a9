/*
 * Hosts the items grid view over ItemsGridModel and keeps its current row in step with the current
 * item of PrimaryItems. GetItems fills the model, sizes the columns once and selects the current
 * item; clicking a heading sorts in the database and moves the selection back to the same item.
 * m_filling is set whenever the page moves the current row itself, so currentRowChanged reports
 * through itemSelected only the rows the user picks. Edits go through ItemsGridDelegate and the
 * model, whose itemEdited signal is passed on.
 */
#include "ItemsGridPage.h"

#include "GridAppearance.h"
#include "ItemsGridDelegate.h"
#include "ItemsGridModel.h"
#include "PrimaryItems.h"
#include "WaitCursor.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
constexpr int kWidestColumn = 320;
constexpr int kNarrowestColumn = 44;
constexpr int kRowHeaderWidth = 24;
const QAbstractItemView::EditTriggers kEditTriggers = QAbstractItemView::DoubleClicked
    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked;
} // namespace

ItemsGridPage::ItemsGridPage(Database &db, PrimaryItems &items, QWidget *parent)
    : QWidget(parent)
    , m_items(items)
    , m_model(new ItemsGridModel(db, items, this))
    , m_delegate(new ItemsGridDelegate(m_model, this))
    , lxGridItems(new QTableView(this))
{
    setObjectName(QStringLiteral("CmdBarPage1"));
    lxGridItems->setObjectName(QStringLiteral("lxGridItems"));
    lxGridItems->setModel(m_model);
    lxGridItems->setItemDelegate(m_delegate);
    lxGridItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lxGridItems->setEditTriggers(kEditTriggers);
    lxGridItems->setWordWrap(false);
    lxGridItems->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView *rows = lxGridItems->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    // The row header is pinned to 24 pixels, since it shows only the row picture.
    rows->setMinimumWidth(kRowHeaderWidth);
    rows->setMaximumWidth(kRowHeaderWidth);

    QHeaderView *headings = lxGridItems->horizontalHeader();
    headings->setSectionsClickable(true);
    headings->setSortIndicatorShown(true);
    // Column -1 shows no indicator, matching the model's first order by item number.
    headings->setSortIndicator(-1, Qt::AscendingOrder);
    headings->setHighlightSections(false);
    // Clicking a heading changes the indicator, and that change is what triggers sortByColumn.
    connect(headings, &QHeaderView::sortIndicatorChanged, this, &ItemsGridPage::sortByColumn);

    connect(lxGridItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { currentRowChanged(current); });
    connect(m_model, &ItemsGridModel::itemEdited, this, &ItemsGridPage::itemEdited);
    GridAppearance::follow(lxGridItems);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lxGridItems);
}

void ItemsGridPage::GetItems()
{
    WaitCursor hourglass;
    // m_filling keeps the selection changes made during the fill from being reported as the
    // user's.
    m_filling = true;
    lxGridItems->setUpdatesEnabled(false);
    m_model->fill();
    // Widths need the columns, which the first successful fill reads; they are set only once, so
    // later fills leave the widths as they are.
    if (!m_prepared && m_model->columnCount() > 0) {
        setColumnWidths();
        m_prepared = true;
    }
    // The view moves to the item that PrimaryItems has as its current item.
    selectItem(m_items.itemNo());
    lxGridItems->setUpdatesEnabled(true);
    m_filling = false;
}

void ItemsGridPage::setLocked(bool locked)
{
    m_model->setLocked(locked);
    // Security set-up may have taken the triggers away; the lock state decides again.
    lxGridItems->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers : kEditTriggers);
}

QString ItemsGridPage::sortHeading() const
{
    return m_model->sortHeading();
}

bool ItemsGridPage::selectItem(long itemNo)
{
    const int row = m_model->rowOfItem(itemNo);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, 0);
    lxGridItems->setCurrentIndex(index);
    // PositionAtTop makes the selected item the first row shown.
    lxGridItems->scrollTo(index, QAbstractItemView::PositionAtTop);
    return true;
}

void ItemsGridPage::followItem(long itemNo)
{
    const QModelIndex current = lxGridItems->currentIndex();
    // Nothing happens when the current row already shows the item, so the view neither jumps nor
    // changes column.
    if (current.isValid() && m_model->itemNoAt(current.row()) == itemNo)
        return;
    const int row = m_model->rowOfItem(itemNo);
    m_filling = true;
    // An item not in the grid clears the selection instead of leaving another item's row marked.
    if (row < 0) {
        lxGridItems->selectionModel()->clear();
    } else {
        // The current cell's column is kept; with no current cell, column 0 is used.
        const QModelIndex index = m_model->index(row, std::max(0, current.column()));
        lxGridItems->setCurrentIndex(index);
        lxGridItems->scrollTo(index, QAbstractItemView::EnsureVisible);
    }
    m_filling = false;
}

void ItemsGridPage::sortByColumn(int column, Qt::SortOrder order)
{
    const QModelIndex current = lxGridItems->currentIndex();
    // The item is taken before sorting because the model reset loses the current index; with no
    // current row, PrimaryItems' item is followed.
    const long itemNo
        = current.isValid() ? m_model->itemNoAt(current.row()) : long(m_items.itemNo());
    WaitCursor hourglass;
    m_filling = true;
    m_model->sort(column, order);
    {
        // The indicator is set to the model's actual sort, which is the old one after a failure,
        // with the header's signals blocked so that sortByColumn is not entered again.
        const QSignalBlocker blocker(lxGridItems->horizontalHeader());
        lxGridItems->horizontalHeader()->setSortIndicator(
            m_model->sortColumn(), m_model->sortOrder());
    }
    const int row = m_model->rowOfItem(itemNo);
    if (row >= 0) {
        lxGridItems->setCurrentIndex(m_model->index(row, 0));
        lxGridItems->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    m_filling = false;
    // sortCompleted is emitted even after a failed sort, carrying the heading of the sort still in
    // force.
    emit sortCompleted(m_model->sortHeading());
}

void ItemsGridPage::currentRowChanged(const QModelIndex &current)
{
    if (m_filling || !current.isValid())
        return;
    const long itemNo = m_model->itemNoAt(current.row());
    if (itemNo > 0)
        emit itemSelected(itemNo);
}

// Columns as wide as their heading and the texts of the first rows, within bounds; reading
// every row to size the columns would defeat reading rows only when shown.
void ItemsGridPage::setColumnWidths()
{
    const QFontMetrics metrics(lxGridItems->font());
    const QFontMetrics headingMetrics(lxGridItems->horizontalHeader()->font());
    // Only the first rows are measured, at most 128, all of them in block 0, so a single read
    // serves them all.
    const int sample = std::min(m_model->rowCount(), int(ItemsGridModel::BlockRows));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Example: a heading 60 pixels wide gives 88; a longest sample text of 150 pixels gives
        // 164; the result is then clamped to between 44 and 320.
        int width = headingMetrics.horizontalAdvance(m_model->columns().at(c)) + 28;
        for (int r = 0; r < sample; ++r)
            width = std::max(width, metrics.horizontalAdvance(m_model->text(r, c)) + 14);
        if (c == 0)
            width += 20; // room for the "ITEMOUT" picture
        lxGridItems->setColumnWidth(c, std::clamp(width, kNarrowestColumn, kWidestColumn));
    }
}
