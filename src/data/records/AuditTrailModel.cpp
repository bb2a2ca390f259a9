/*
 * Presents the result of an audit query as a read-only table model for a grid. Column titles are
 * read once from the "Audit Trail" table definition. load and clear swap the recordset inside a
 * model reset. data reads each cell by moving the recordset to the requested row, so only the rows
 * the view asks for are read.
 */
#include "AuditTrailModel.h"

#include "AuditTrail.h"
#include "Database.h"
#include "Recordset.h"
#include "ShortDate.h"
#include "TableDef.h"

AuditTrailModel::AuditTrailModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
    for (const FieldDef &f : m_db.tableDef(QStringLiteral("Audit Trail")).fields())
        m_columns.append(f.name);
}

AuditTrailModel::~AuditTrailModel() = default;

void AuditTrailModel::load(const QString &jetSql)
{
    beginResetModel();
    m_rs.reset();
    m_rows = 0;
    try {
        m_rs = m_db.openRecordset(jetSql, RecordsetType::Dynaset);
        m_rows = int(m_rs->recordCount());
    } catch (...) {
        // The reset begun above must be ended even on failure; the model is left empty before the
        // error is rethrown.
        m_rs.reset();
        endResetModel();
        throw;
    }
    endResetModel();
}

void AuditTrailModel::clear()
{
    beginResetModel();
    m_rs.reset();
    m_rows = 0;
    endResetModel();
}

QString AuditTrailModel::displayText(const QVariant &value)
{
    // The time stamp as the user reads dates; the stored texts (old and new values, row
    // images) keep the form they were written in.
    if (value.typeId() == QMetaType::QDateTime && !value.isNull())
        return ShortDateTimeText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate && !value.isNull())
        return ShortDateText(value.toDate());
    return AuditTrail::valueText(value);
}

QVariant AuditTrailModel::raw(int row, int column) const
{
    // Cells beyond the recordset's own fields are null, which covers a query that returns fewer
    // fields than the table has columns.
    if (!m_rs || row < 0 || row >= m_rows || column < 0 || column >= m_rs->fieldCount())
        return {};
    // Repositioning only when the row differs lets several columns of one row be read without
    // moving the cursor. The move works in a const method because the recordset is held by
    // pointer.
    if (m_rs->absolutePosition() != row)
        m_rs->setAbsolutePosition(row);
    return m_rs->value(column);
}

QVariant AuditTrailModel::value(int row, const QString &field) const
{
    // With no recordset, column -1 makes raw return null.
    return raw(row, m_rs ? m_rs->fieldIndex(field) : -1);
}

int AuditTrailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int AuditTrailModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AuditTrailModel::data(const QModelIndex &index, int role) const
{
    // Tooltips show the same text as the cell, so long values can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return displayText(raw(index.row(), index.column()));
}

QVariant AuditTrailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_columns.value(section);
}
