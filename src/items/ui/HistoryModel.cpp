/*
 * Keeps a cached copy of one item's History rows for a grid and writes single-cell edits back with
 * an audit entry. GetHistory fills the cache and the column types, and data and headerData derive
 * text, colour and pictures from that cache. setData runs ValidateHistory, an optional
 * confirmation and writeField, then patches the cache. writeField re-reads the row by ID, so the
 * database row, not the cache, supplies the old text when none is given.
 */
#include "HistoryModel.h"

#include "ColourValue.h"

#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "SettingsEvents.h"
#include "cApp.h"

#include <QColor>
#include <QLocale>

namespace
{
const QString kHistory = QStringLiteral("History");
// Columns that requestEdit questions first; isDateColumn instead goes by field type.
const QStringList kDateColumns { QStringLiteral("Date Out"), QStringLiteral("Date Back"),
    QStringLiteral("Date Due"), QStringLiteral("Date Done") };
// Never editable, in flags and requestEdit alike.
const QStringList kFixedColumns { QStringLiteral("Item No"), QStringLiteral("ID"),
    QStringLiteral("By") };

int ask(const QString &procedure, long id, quint32 style)
{
    // Shows message id under the given procedure with logging suppressed and returns the button
    // pressed.
    return ShowMessage(procedure, QStringLiteral("Empty"), style | MsgNoLog, GetMessage(id), id);
}
} // namespace

HistoryModel::HistoryModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
    // Cell texts and colours follow the currency symbol and the early warning of the run.
    connect(&App().events(), &SettingsEvents::stored, this, [this] {
        // Skipped when empty, because the range would then run from index(0,0) to index(-1,-1).
        if (m_rows.isEmpty())
            return;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    });
}

void HistoryModel::GetHistory(long itemNo, const QString &status)
{
    ProcGuard guard(QStringLiteral("GetHistory"), QStringLiteral("HistoryModel"));
    // The reset starts before the read so views drop their indexes; both exit paths end it.
    beginResetModel();
    m_itemNo = itemNo;
    m_status = status;
    m_rows.clear();
    try {
        auto rs = m_db.openRecordset(QStringLiteral("SELECT * FROM [History] WHERE [Item No] = %1 "
                                                    "ORDER BY [Date Due] DESC;")
                                         .arg(itemNo),
            RecordsetType::Snapshot);
        // Column names and types come from the first read that succeeds and are kept after that.
        if (m_columns.isEmpty()) {
            for (const FieldDef &def : rs->fieldDefs()) {
                m_columns.append(def.name);
                m_types.append(def.type);
            }
        }
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.append(rs->value(i));
            m_rows.append(row);
        }
    } catch (const std::exception &error) {
        // The reset is ended before the error is reported; rows read before the failure stay in
        // the cache.
        endResetModel();
        ReportItemError(QStringLiteral("GetHistory"), error);
        return;
    }
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant HistoryModel::value(int row, const QString &field) const
{
    const int c = column(field);
    // An unknown field (column -1) or a row out of range gives null.
    return row >= 0 && row < m_rows.size() && c >= 0 ? m_rows.at(row).at(c) : QVariant();
}

bool HistoryModel::isOpenDueRow(int row) const
{
    return value(row, QStringLiteral("Date Done")).isNull()
        && !value(row, QStringLiteral("Date Due")).isNull();
}

bool HistoryModel::isOut(int row) const
{
    return !value(row, QStringLiteral("Date Out")).isNull()
        && value(row, QStringLiteral("Date Back")).isNull();
}

DueState HistoryModel::rowState(int row) const
{
    // Only open due rows of an "Active" item get a due state. Every other row is Normal.
    if (m_status != QLatin1String("Active") || !isOpenDueRow(row))
        return DueState::Normal;
    return DueStateNow(value(row, QStringLiteral("Date Due")).toDate());
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // Currency columns get the currency format for display only. EditRole returns the plain
        // text that setData compares against.
        if (m_types.value(index.column()) == dbCurrency)
            return CurrencyText(ValueText(m_rows.at(row).at(index.column())));
        return ValueText(m_rows.at(row).at(index.column()));
    case Qt::EditRole:
        return ValueText(m_rows.at(row).at(index.column()));
    case Qt::ForegroundRole: {
        // A negative colour value leaves the row in the view's default colour.
        const int colour = DueColourValue(rowState(row));
        return colour < 0 ? QVariant() : QVariant(ColourFromBgr(colour));
    }
    case Qt::DecorationRole:
        // The out icon goes only in the first column, for rows sent out and not yet back.
        if (index.column() == 0 && isOut(row))
            return imgListMain().icon(QStringLiteral("ITEMOUT"));
        return QVariant();
    case DueStateRole:
        return int(rowState(row));
    case RowPictureRole:
        return DuePicture(rowState(row));
    case OutRole:
        return isOut(row);
    default:
        return QVariant();
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns.at(section);
        return QVariant();
    }
    // Vertical headers carry the row's due picture; the empty display text hides the row number.
    if (role == Qt::DecorationRole && section >= 0 && section < m_rows.size()) {
        const QString picture = DuePicture(rowState(section));
        return picture.isEmpty() ? QVariant() : QVariant(imgListMain().icon(picture));
    }
    if (role == Qt::DisplayRole)
        return QString();
    return QVariant();
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_locked && !kFixedColumns.contains(m_columns.value(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool HistoryModel::requestEdit(const QModelIndex &index)
{
    ProcGuard guard(QStringLiteral("lxGridHistory_RequestEdit"), QStringLiteral("HistoryModel"));
    if (!index.isValid() || m_locked || kFixedColumns.contains(m_columns.value(index.column())))
        return false;
    if (!kDateColumns.contains(m_columns.value(index.column())))
        return true;
    // For a date column, Yes runs the joined texts of messages 9200 and 9201 and refuses the edit.
    // No allows the edit, and Cancel refuses it.
    const int answer
        = ask(QStringLiteral("lxGridHistory_RequestEdit"), 3510, MsgYesNoCancel | MsgQuestion);
    if (answer == AnsYes)
        Run(GetMessage(9200) + GetMessage(9201));
    return answer == AnsNo;
}

bool HistoryModel::isDateColumn(int column) const
{
    return m_types.value(column) == dbDate;
}

bool HistoryModel::isNumberColumn(int column) const
{
    const int type = m_types.value(column);
    return type == dbDouble || type == dbCurrency || type == dbLong || type == dbSingle
        || type == dbInteger;
}

bool HistoryModel::ValidateHistory(int column, const QString &text) const
{
    if (text.trimmed().isEmpty())
        return true;
    const QString procedure = QStringLiteral("lxGridHistory_RequestUpdate");
    // A date must parse in the short date format.
    if (isDateColumn(column) && !ParseShortDate(text).isValid()) {
        ask(procedure, 9072, MsgOk);
        return false;
    }
    bool number = true;
    // The parse runs for every column, but only number columns act on a failure.
    QLocale().toDouble(text.trimmed(), &number);
    if (isNumberColumn(column) && !number) {
        // Message 9075 is used for Actual Cost and 9076 for every other number column, led by the
        // rejected text.
        const long id = m_columns.value(column) == QLatin1String("Actual Cost") ? 9075 : 9076;
        ShowMessage(procedure, QStringLiteral("Empty"), MsgExclamation | MsgNoLog,
            text + QStringLiteral(" ") + GetMessage(id), id);
        return false;
    }
    return true;
}

QVariant HistoryModel::storedValue(int column, const QString &text) const
{
    // Blank text is stored as null in every column type.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (isDateColumn(column))
        return ParseShortDate(text);
    if (isNumberColumn(column))
        return QLocale().toDouble(text.trimmed());
    return text;
}

bool HistoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_locked)
        return false;
    const QString text = value.toString();
    if (!ValidateHistory(index.column(), text))
        return false;
    // Text equal to the current cell text is neither written nor audited.
    if (text == data(index, Qt::EditRole).toString())
        return false;
    // The confirmation is asked only when ConfirmChanges is 1; answering No drops the edit.
    if (App().ConfirmChanges() == 1
        && ask(QStringLiteral("lxGridHistory_RequestUpdate"), 3509, MsgYesNo | MsgQuestion)
            == AnsNo)
        return false;
    if (!writeCell(index.row(), index.column(), text))
        return false;
    // The cache is patched only after the database write has succeeded, with the same converted
    // value that was written.
    m_rows[index.row()][index.column()] = storedValue(index.column(), text);
    // The whole row and its header are refreshed, because a new date can change the row's due
    // state, colour and picture.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    return true;
}

bool HistoryModel::writeCell(int row, int column, const QString &text)
{
    const QVariant stored = storedValue(column, text);
    // No old text is given, so writeField reads it from the database row.
    return writeField(QStringLiteral("lxGridHistory_RequestUpdate"), row, m_columns.at(column),
        stored, std::nullopt, ValueText(stored));
}

bool HistoryModel::writeComment(int row, const QString &comment, const QString &shownComment)
{
    // A blank comment is stored as null; the old text is the comment as the window showed it.
    return writeField(QStringLiteral("txtComment_Validate"), row, QStringLiteral("Comment"),
        NullIfEmpty(comment), shownComment, comment);
}

// Writes one field of a History row with its audit row (old text as shown, or as stored when
// not given); a row deleted meanwhile is told with 9101, a failure reported under procedure.
bool HistoryModel::writeField(const QString &procedure, int row, const QString &field,
    const QVariant &stored, const std::optional<QString> &oldText, const QString &newText)
{
    try {
        // The row is found by ID, not by position, so a row deleted elsewhere shows up as eof.
        const qint64 id = value(row, QStringLiteral("ID")).toLongLong();
        auto rs = m_db.openRecordset(
            QStringLiteral("SELECT * FROM History WHERE ID = %1").arg(id), RecordsetType::Dynaset);
        if (rs->eof()) {
            ask(procedure, 9101, MsgOk);
            return false;
        }
        const QString shown = oldText.value_or(ValueText(rs->value(field)));
        // The audit change is opened before the edit and committed only after update and setField.
        // An exception at any point is reported under procedure and gives false.
        AuditedChange change(m_db, kHistory, EmptyIfNull(rs->value(QStringLiteral("Item No"))), id);
        rs->edit();
        rs->setValue(field, stored);
        rs->update();
        change.setField(field, shown, newText);
        change.commit();
        return true;
    } catch (const std::exception &error) {
        ReportItemError(procedure, error);
        return false;
    }
}

bool HistoryModel::deleteRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const qint64 id = value(row, QStringLiteral("ID")).toLongLong();
    // The audit change gets the full cached row and an empty item key before the delete runs.
    AuditedChange change(m_db, kHistory, {}, id);
    change.deleting(m_rows.at(row));
    // Only exactly one deleted row counts as success; otherwise the audit change is not committed.
    // The cache is not touched here; refresh reads the rows again.
    if (m_db.execute(QStringLiteral("DELETE FROM History WHERE ID = ?"), { id }) != 1)
        return false;
    change.commit();
    return true;
}
