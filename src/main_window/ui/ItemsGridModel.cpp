/*
 * Backs the items grid with a table model that holds only the ItemMaster rowids in display order
 * and reads the full rows lazily, one block of 128 keys per statement, keeping the 48 most
 * recently used blocks. readColumns must run before anything else (fill does it the first time);
 * it fixes the column list, the positions of the special columns and the block statement that
 * rowAt, readBlock and makeRow rely on. Filling and sorting replace m_keys and drop every cached
 * block under a model reset, while refreshRows and forgetRow drop blocks without touching the
 * keys. Edits pass requestEdit, then setData's chain of checks, questions and the audited save,
 * after which the edited row's block is dropped so that it is read again.
 */
#include "ItemsGridModel.h"

#include "AuditedChange.h"
#include "ColourValue.h"
#include "Database.h"
#include "DbConnection.h"
#include "Helpers.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "ItemFieldRules.h"
#include "JetSql.h"
#include "LookupEntry.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "SettingsEvents.h"
#include "SourceFields.h"
#include "SqlStatement.h"
#include "ValueCodec.h"
#include "cApp.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace
{
const QString kQuery = QStringLiteral("qryItemMasterWithDueDates");
const QString kItemMaster = QStringLiteral("ItemMaster");
const QString kItemNo = QStringLiteral("Item No");
const QString kDateDue = QStringLiteral("Date Due");
const QString kItemOut = QStringLiteral("Item Out");
const QString kEmpty = QStringLiteral("Empty");
const QString kRequestEdit = QStringLiteral("lxGridItems_RequestEdit");
const QString kRequestUpdate = QStringLiteral("lxGridItems_RequestUpdate");
const QString kModule = QStringLiteral("frmCalidora");

// Rows of this many blocks are kept; older blocks are read again when shown.
constexpr int kBlocksKept = 48;

// Every message shown through here goes out under the empty key and without logging, whatever
// style the caller passes.
void tell(const QString &procedure, quint32 style, const QString &text, long id)
{
    ShowMessage(procedure, kEmpty, style | MsgNoLog, text, id);
}

// The message refusing an edit of a column that is edited elsewhere, 0 for the others.
long refusalOf(const QString &heading)
{
    if (heading == QLatin1String("Action Interval") || heading == QLatin1String("Status")
        || heading == QLatin1String("Date Acquired"))
        return 9102;
    if (heading == kItemNo)
        return 9127;
    if (heading == kDateDue)
        return 9128;
    if (heading == kItemOut)
        return 9120;
    return 0;
}

} // namespace

ItemsGridModel::ItemsGridModel(Database &db, PrimaryItems &items, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_items(items)
{
    // Cell texts and colours follow the currency symbol and the early warning of the run.
    connect(&App().events(), &SettingsEvents::stored, this, [this] {
        refreshRows();
        // The keys stay as they are, so there is no reset; the row header pictures depend on the
        // due state, which may change with the early warning, hence the vertical header signal.
        if (!m_keys.isEmpty())
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    });
}

ItemsGridModel::~ItemsGridModel() = default;

void ItemsGridModel::readColumns()
{
    auto conn = m_db.connection();
    // The columns are learned from the prepared statement of the whole query; no rows are stepped
    // here.
    auto st = conn->prepare(QStringLiteral("SELECT * FROM ") + JetSql::quoteIdentifier(kQuery));
    m_fields = SourceFields::of(*st, *conn);
    m_columns.clear();
    for (const FieldDef &field : std::as_const(m_fields))
        m_columns.append(field.name);
    // A missing Item No column falls back to column 0, while missing due and out columns stay -1,
    // so makeRow never matches them.
    m_itemNoColumn = std::max(0, int(m_columns.indexOf(kItemNo)));
    m_dueColumn = int(m_columns.indexOf(kDateDue));
    m_outColumn = int(m_columns.indexOf(kItemOut));
    // The block statement carries exactly BlockRows placeholders (128 question marks joined by
    // commas), bound afresh by readBlock for every block; rowid comes first, so query column c is
    // result column c + 1.
    m_blockSql = QStringLiteral("SELECT i.rowid, q.* FROM ItemMaster i JOIN %1 q ON q.%2 = i.%2 "
                                "WHERE i.rowid IN (%3)")
                     .arg(JetSql::quoteIdentifier(kQuery), JetSql::quoteIdentifier(kItemNo),
                         QStringList(BlockRows, QStringLiteral("?")).join(QLatin1Char(',')));
}

// The keys in the grid's order. Columns of ItemMaster are sorted on the table itself (its
// indexes serve the order); the query's own columns through the query.
QString ItemsGridModel::keySql() const
{
    if (m_sortColumn < 0)
        return QStringLiteral("SELECT rowid FROM ItemMaster ORDER BY ")
            + JetSql::quoteIdentifier(kItemNo);
    const QString direction
        = m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString column = JetSql::quoteIdentifier(m_columns.at(m_sortColumn));
    // rowid follows the sort column in the same direction so that equal values keep a fixed order;
    // for example the Status column descending gives ORDER BY Status DESC, rowid DESC.
    if (m_fields.at(m_sortColumn).baseTable.compare(kItemMaster, Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT rowid FROM ItemMaster ORDER BY %1%2, rowid%2")
            .arg(column, direction);
    return QStringLiteral("SELECT i.rowid FROM ItemMaster i JOIN %1 q ON q.%2 = i.%2 "
                          "ORDER BY q.%3%4, i.rowid%4")
        .arg(JetSql::quoteIdentifier(kQuery), JetSql::quoteIdentifier(kItemNo), column, direction);
}

QList<qint64> ItemsGridModel::readKeys() const
{
    auto st = m_db.connection()->prepare(keySql());
    QList<qint64> keys;
    // Every key of the table is read up front; only the rows themselves are read lazily.
    while (st->step())
        keys.append(st->integer(0));
    return keys;
}

bool ItemsGridModel::fill()
{
    ProcGuard guard(QStringLiteral("GetItems"), kModule);
    // The reset spans the whole read, so the view never sees new keys alongside blocks of the old
    // order.
    beginResetModel();
    m_blocks.clear();
    m_recentBlocks.clear();
    try {
        if (m_columns.isEmpty())
            readColumns();
        m_keys = readKeys();
    } catch (const std::exception &error) {
        // On failure the grid is left empty rather than with stale keys, and the reset is still
        // closed so that begin and end stay paired.
        m_keys.clear();
        endResetModel();
        ReportItemError(QStringLiteral("GetItems"), error);
        return false;
    }
    endResetModel();
    return !m_keys.isEmpty();
}

void ItemsGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    ProcGuard guard(QStringLiteral("lxGridItems_SortCompleted"), kModule);
    const int oldColumn = m_sortColumn;
    const Qt::SortOrder oldOrder = m_sortOrder;
    // The new sort is stored before reading because keySql reads m_sortColumn and m_sortOrder; a
    // failure restores both, and the model is reset only once the new keys are in hand, so a
    // failed sort leaves the view's rows untouched.
    m_sortColumn = column;
    m_sortOrder = order;
    QList<qint64> keys;
    try {
        keys = readKeys();
    } catch (const std::exception &error) {
        m_sortColumn = oldColumn;
        m_sortOrder = oldOrder;
        ReportItemError(QStringLiteral("lxGridItems_SortCompleted"), error);
        return;
    }
    beginResetModel();
    m_keys = std::move(keys);
    m_blocks.clear();
    m_recentBlocks.clear();
    endResetModel();
}

QString ItemsGridModel::sortHeading() const
{
    return m_sortColumn >= 0 ? m_columns.at(m_sortColumn) : kItemNo;
}

int ItemsGridModel::column(const QString &heading) const
{
    return int(m_columns.indexOf(heading));
}

bool ItemsGridModel::isLookupColumn(int column) const
{
    // Lookup status is decided by the column's position in ItemFieldRules and is limited to
    // columns the grid actually has.
    return ItemFieldRules::isLookup(column) && column < m_columns.size();
}

int ItemsGridModel::textLimit(int column) const
{
    if (column < 0 || column >= m_fields.size())
        return 0;
    const FieldDef &field = m_fields.at(column);
    // Only text fields carry a size; numbers, dates and every other type return 0, which the
    // delegate then receives as its limit.
    return field.type == dbText ? field.size : 0;
}

QStringList ItemsGridModel::lookupList(int column) const
{
    return isLookupColumn(column)
        ? LookupEntry::FillLookupList(m_db, ItemFieldRules::lookupTable(column))
        : QStringList();
}

void ItemsGridModel::refreshRows()
{
    m_blocks.clear();
    m_recentBlocks.clear();
    // Every cell is announced as changed, so the view asks again and rowAt reads the blocks anew.
    if (!m_keys.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ItemsGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

int ItemsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

const ItemsGridModel::Row &ItemsGridModel::rowAt(int row) const
{
    // Example: row 300 lies in block 2 (300 / 128) at offset 44. A missed block is read and put at
    // the end of the recently used list; when 48 blocks are already listed the oldest is dropped,
    // so at most 48 × 128 = 6144 rows stay cached.
    const int block = row / BlockRows;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        it = m_blocks.insert(block, readBlock(block));
        if (m_recentBlocks.size() >= kBlocksKept)
            m_blocks.remove(m_recentBlocks.takeFirst());
        m_recentBlocks.append(block);
    } else if (m_recentBlocks.last() != block) {
        // A painting asks for the same rows many times: only a change of block reorders.
        m_recentBlocks.removeOne(block);
        m_recentBlocks.append(block);
    }
    return it->rows.at(row - block * BlockRows);
}

// Reads the rows of one block in one statement. A row that cannot be read (removed meanwhile,
// or a failed read) stays empty: painting is no place for a message.
ItemsGridModel::Block ItemsGridModel::readBlock(int block) const
{
    const int first = block * BlockRows;
    // The last block may be short: with 300 keys, block 2 covers rows 256 to 299, which is 44
    // rows.
    const int last = std::min(int(m_keys.size()), first + BlockRows) - 1;
    Block result;
    result.rows.resize(last - first + 1);
    try {
        SqlStatement &st = m_db.connection()->cached(m_blockSql);
        // The cached statement always has BlockRows placeholders, so those past the last row
        // repeat the last key (in the example, placeholders 45 to 128 all get row 299's key),
        // which IN counts as the same row.
        for (int i = 0; i < BlockRows; ++i)
            st.bind(i + 1, m_keys.at(std::min(first + i, last)));
        // Result rows come back in no set order, so they are matched to the keys by rowid; a key
        // with no result row gets a default Row, whose item number 0 later makes setData refuse an
        // edit of it.
        QHash<qint64, Row> byKey;
        while (st.step())
            byKey.insert(st.integer(0), makeRow(st));
        st.reset();
        for (int r = first; r <= last; ++r)
            result.rows[r - first] = byKey.value(m_keys.at(r));
    } catch (const std::exception &) {
    }
    return result;
}

ItemsGridModel::Row ItemsGridModel::makeRow(const SqlStatement &st) const
{
    Row row;
    row.texts.reserve(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c) {
        // Value column c + 1 skips the leading rowid; each value is converted for its field before
        // it becomes cell text.
        const QVariant value = ValueCodec::toPublic(st.value(c + 1), m_fields.at(c));
        row.texts.append(cellText(c, value));
        if (c == m_itemNoColumn)
            row.itemNo = long(value.toLongLong());
        else if (c == m_dueColumn)
            row.due = value.toDate();
        else if (c == m_outColumn)
            row.out = value.toBool();
    }
    // Rows without a due date keep the Normal state and get neither a due colour nor a picture.
    if (row.due.isValid())
        row.state = DueStateNow(row.due);
    return row;
}

QString ItemsGridModel::cellText(int column, const QVariant &value) const
{
    // A null out value falls through to the general text instead of showing as False.
    if (column == m_outColumn && !value.isNull())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return ValueText(value);
}

long ItemsGridModel::itemNoAt(int row) const
{
    // Rows outside the keys give 0, as do rows whose block could not be read.
    return row >= 0 && row < m_keys.size() ? rowAt(row).itemNo : 0;
}

int ItemsGridModel::rowOfItem(long itemNo) const
{
    if (itemNo <= 0 || m_keys.isEmpty())
        return -1;
    try {
        // The item number is mapped to its rowid in one query, then searched for linearly in
        // m_keys, so the cost grows with the item count; an item missing from ItemMaster or from
        // the current keys gives -1.
        auto st
            = m_db.connection()->prepare(QStringLiteral("SELECT rowid FROM ItemMaster WHERE %1 = ?")
                                             .arg(JetSql::quoteIdentifier(kItemNo)));
        st->bind(1, qint64(itemNo));
        if (!st->step())
            return -1;
        return int(m_keys.indexOf(st->integer(0)));
    } catch (const std::exception &) {
        return -1;
    }
}

QString ItemsGridModel::text(int row, int column) const
{
    if (row < 0 || row >= m_keys.size() || column < 0 || column >= m_columns.size())
        return QString();
    return rowAt(row).texts.value(column);
}

bool ItemsGridModel::isNumberColumn(int column) const
{
    // The out column is never right-aligned, even when its field type is numeric.
    return IsNumberType(m_fields.value(column).type) && column != m_outColumn;
}

QVariant ItemsGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_keys.size() || index.column() >= m_columns.size())
        return QVariant();
    const Row &row = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Only display adds the currency symbol; EditRole gives the bare text that setData
        // compares against.
        if (m_fields.value(index.column()).type == dbCurrency)
            return CurrencyText(row.texts.value(index.column()));
        return row.texts.value(index.column());
    case Qt::EditRole:
        return row.texts.value(index.column());
    case Qt::ForegroundRole:
        // Rows without a due date take the palette's disabled text colour; Normal rows keep the
        // default colour.
        if (!row.due.isValid())
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        if (row.state != DueState::Normal)
            return ColourFromBgr(DueColourValue(row.state));
        return QVariant();
    case Qt::DecorationRole:
        // The out picture appears in the first column only.
        if (index.column() == 0 && row.out)
            return imgListMain().icon(QStringLiteral("ITEMOUT"));
        return QVariant();
    case Qt::TextAlignmentRole:
        if (isNumberColumn(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    // These roles expose the row's due state, picture, out flag and item number to callers without
    // a second read of the row.
    case DueStateRole:
        return int(row.state);
    case RowPictureRole:
        return row.due.isValid() ? DuePicture(row.state) : QString();
    case OutRole:
        return row.out;
    case ItemNoRole:
        return qint64(row.itemNo);
    case HasDueRole:
        return row.due.isValid();
    default:
        return QVariant();
    }
}

QVariant ItemsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns.at(section);
        // Every column starts ascending the first time its heading is clicked.
        if (role == Qt::InitialSortOrderRole)
            return int(Qt::AscendingOrder);
        return QVariant();
    }
    if (role == Qt::DecorationRole && section >= 0 && section < m_keys.size()) {
        // The row header picture comes from column 0's RowPictureRole, which reads the row's block
        // if it is not cached.
        const QString picture = data(index(section, 0), RowPictureRole).toString();
        return picture.isEmpty() ? QVariant() : QVariant(imgListMain().icon(picture));
    }
    // Vertical sections show an empty text, so row headers carry only the picture.
    if (role == Qt::DisplayRole)
        return QString();
    return QVariant();
}

Qt::ItemFlags ItemsGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // While locked, no cell is editable, whatever triggers the view has.
    if (index.isValid() && !m_locked)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ItemsGridModel::requestEdit(const QModelIndex &index)
{
    ProcGuard guard(kRequestEdit, kModule);
    if (!index.isValid() || m_locked)
        return false;
    const QString heading = m_columns.value(index.column());
    const long refusal = refusalOf(heading);
    if (refusal == 0)
        return true;
    // The message shown is the column heading followed by the text of its message number.
    tell(kRequestEdit, MsgExclamation, heading + QLatin1Char(' ') + GetMessage(refusal), refusal);
    return false;
}

// Checks a typed value before anything is asked or written, by the rules of its item column.
bool ItemsGridModel::checkValue(int column, const QString &text) const
{
    // Columns beyond those ItemFieldRules knows pass unchecked.
    if (column >= ItemFieldRules::columnCount())
        return true;
    const FieldRefusal refusal = ItemFieldRules(m_db).check(column, text);
    if (!refusal.refused())
        return true;
    // The refusal supplies its own style, text and id; whole-number refusals are shown under the
    // IsPosIntOK key.
    ShowMessage(kRequestUpdate, refusal.wholeNumber ? QStringLiteral("IsPosIntOK") : kEmpty,
        refusal.style, refusal.text, refusal.id);
    return false;
}

QVariant ItemsGridModel::storedValue(int column, const QString &text) const
{
    // Columns beyond the rules are not converted by ItemFieldRules; their typed text goes through
    // NullIfEmpty instead.
    if (column >= ItemFieldRules::columnCount())
        return NullIfEmpty(QVariant(text));
    return ItemFieldRules(m_db).storedValue(column, text);
}

// A value typed into a lookup column joins its table when the user agrees; declined, the
// edit is dropped with message 9088.
bool ItemsGridModel::confirmLookupValue(int column, const QString &text) const
{
    const auto answer = LookupEntry::AddToLTable(m_db, column, text);
    if (answer == LookupEntry::Declined) {
        tell(kRequestUpdate, MsgCritical, GetMessage(9088), 9088);
        return false;
    }
    // Any answer other than Declined or Error lets the edit go on.
    return answer != LookupEntry::Error;
}

bool ItemsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_locked || index.row() >= m_keys.size())
        return false;
    ProcGuard guard(kRequestUpdate, kModule);
    const int row = index.row();
    const int column = index.column();
    const QString newText = value.isNull() ? QString() : value.toString();
    const QString oldText = text(row, column);
    const long itemNo = itemNoAt(row);
    // Unchanged text, an unreadable row (item number 0) or a column edited elsewhere ends the edit
    // quietly, without a message.
    if (newText == oldText || itemNo <= 0 || refusalOf(m_columns.at(column)) != 0)
        return false;
    if (!checkValue(column, newText))
        return false;
    // The order matters: the value is checked before the user is asked, and the lookup table is
    // offered the value only after the confirmation, so a change the user answers No to adds
    // nothing to the table.
    if (App().ConfirmChanges()
        && ShowMessage(
               kRequestUpdate, kEmpty, MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(3509), 3509)
            == AnsNo)
        return false;
    if (isLookupColumn(column) && !confirmLookupValue(column, newText))
        return false;
    if (!save(itemNo, column, oldText, newText))
        return false;
    // The block is dropped before the signals so the view rereads the saved values; the row header
    // is refreshed too, since a new due date can change its picture.
    forgetRow(row);
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
    emit itemEdited(itemNo);
    return true;
}

// Writes the value through the main recordset and records the change, both or neither.
bool ItemsGridModel::save(long itemNo, int column, const QString &oldText, const QString &newText)
{
    const QString heading = m_columns.at(column);
    try {
        // The audit record is opened before the write and committed only after the value is saved
        // and the field recorded.
        AuditedChange change(m_db, kItemMaster, QString::number(itemNo));
        if (!m_items.saveValue(itemNo, heading, storedValue(column, newText))) {
            tell(kRequestUpdate, MsgExclamation, GetMessage(9101), 9101);
            return false;
        }
        change.setField(heading, oldText, newText);
        change.commit();
        return true;
    } catch (const std::exception &error) {
        Recordset *rs = m_items.rs();
        // An edit left open on the main recordset by the failed write is cancelled, so it does not
        // stay pending.
        if (rs && rs->editMode() != EditMode::None)
            rs->cancelUpdate();
        ReportItemError(kRequestUpdate, error);
        return false;
    }
}

// Drops the block of a row, so that the row is read again with its new values.
void ItemsGridModel::forgetRow(int row)
{
    // The other rows of the same block are read again as well; all other blocks stay cached.
    const int block = row / BlockRows;
    m_blocks.remove(block);
    m_recentBlocks.removeOne(block);
}
