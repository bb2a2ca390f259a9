/*
 * Holds the custodian rows shown in the notification grid, together with a parallel list of check
 * flags that setRows keeps the same length as the rows. setRows checks every row that has an
 * address. The view toggles checks through setData, which refuses to check a row without an
 * address. An address edited in the grid goes to the storeAddress callback first, and only when
 * that answers true does setAddress write it into the row and recompute its check. Each change to
 * a check or an address emits countsChanged, so the owner can redraw its totals from checkedCount
 * and missingCount.
 */
#include "CustodianGridModel.h"

#include "ImageList.h"

CustodianGridModel::CustodianGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CustodianGridModel::setRows(const QList<CustodianRow> &rows)
{
    // The reset brackets both lists, so the view never sees m_rows and m_checked at different
    // lengths. countsChanged follows only after the view has the new rows.
    beginResetModel();
    m_rows = rows;
    m_checked.clear();
    for (const CustodianRow &row : m_rows)
        m_checked.append(!row.email.isEmpty());
    endResetModel();
    emit countsChanged();
}

QList<CustodianRow> CustodianGridModel::checkedRows() const
{
    QList<CustodianRow> rows;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_checked.at(i))
            rows.append(m_rows.at(i));
    return rows;
}

int CustodianGridModel::checkedCount() const
{
    // A flag is only ever set on a row with an address, so this count is at most the row count
    // minus missingCount.
    return int(m_checked.count(true));
}

int CustodianGridModel::missingCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(),
        [](const CustodianRow &row) { return row.email.isEmpty(); }));
}

int CustodianGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustodianGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustodianGridModel::data(const QModelIndex &index, int role) const
{
    // An index past the last row gets an empty variant instead of reaching m_rows.at.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CustodianRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case Name:
        if (role == Qt::DisplayRole)
            return row.name;
        if (role == Qt::CheckStateRole)
            return m_checked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DecorationRole && row.email.isEmpty())
            return imgListMain().icon(QStringLiteral("MISSING"));
        break;
    case Items:
        if (role == Qt::DisplayRole)
            return row.actionsDue;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case EmailAddress:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row.email;
        break;
    default:
        break;
    }
    return {};
}

QVariant CustodianGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles
        = { QStringLiteral("Custodians"), QStringLiteral("Items"), QStringLiteral("EmailAddress") };
    // value() yields an empty string for any section past the three titles.
    return titles.value(section);
}

Qt::ItemFlags CustodianGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Name)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == EmailAddress)
        f |= Qt::ItemIsEditable;
    return f;
}

bool CustodianGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    const int r = index.row();
    if (index.column() == Name && role == Qt::CheckStateRole) {
        // A custodian without an address cannot be checked.
        const bool checked = value.toInt() == Qt::Checked && !m_rows.at(r).email.isEmpty();
        m_checked[r] = checked;
        emit dataChanged(index, index);
        emit countsChanged();
        return true;
    }
    if (index.column() == EmailAddress && role == Qt::EditRole) {
        const QString address = value.toString().trimmed();
        if (address.compare(m_rows.at(r).email, Qt::CaseInsensitive) == 0)
            return false;
        // With no callback set, or when the callback refuses, the row keeps its old address and
        // the typed value is dropped.
        if (!storeAddress || !storeAddress(r, address))
            return false;
        setAddress(r, address);
        return true;
    }
    return false;
}

void CustodianGridModel::setAddress(int row, const QString &address)
{
    m_rows[row].email = address;
    m_checked[row] = !address.isEmpty();
    // The whole row is refreshed, because the check box and the picture in the Name column both
    // depend on the address.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit countsChanged();
}
