/*
 * Table model over every item of ItemMaster, held as two parallel vectors (number and description)
 * in rowid order. load fills them, and setFilter gathers the indices of matching items into
 * m_shown. itemAt maps a view row either straight to an item index (no filter) or through m_shown,
 * so rowCount, data and itemNoAt all agree on what a row means.
 */
#include "CloneItemsModel.h"

#include "Database.h"
#include "DbConnection.h"
#include "SqlStatement.h"

CloneItemsModel::CloneItemsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CloneItemsModel::load(Database &db)
{
    // The reset brackets the clearing as well as the reading, and the filter is dropped too, so
    // after a reload every item is shown.
    beginResetModel();
    m_numbers.clear();
    m_descriptions.clear();
    m_shown.clear();
    m_filter.clear();
    try {
        auto st = db.connection()->prepare(
            QStringLiteral("SELECT \"Item No\", Description FROM ItemMaster ORDER BY rowid"));
        while (st->step()) {
            m_numbers.append(st->integer(0));
            m_descriptions.append(st->value(1).toString());
        }
    } catch (...) {
        // The reset is closed before the error leaves, so attached views are not left inside a
        // reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

void CloneItemsModel::setFilter(const QString &text)
{
    const QString filter = text.trimmed();
    if (filter == m_filter)
        return;
    beginResetModel();
    // A longer text narrows the rows already shown; any other change looks at every item.
    const bool narrows = !m_filter.isEmpty() && filter.startsWith(m_filter);
    m_filter = filter;
    QVector<int> shown;
    // An empty filter leaves m_shown empty; rowCount then counts every item.
    if (!filter.isEmpty()) {
        if (narrows) {
            for (int item : std::as_const(m_shown))
                if (matches(item))
                    shown.append(item);
        } else {
            for (int item = 0; item < m_numbers.size(); ++item)
                if (matches(item))
                    shown.append(item);
        }
    }
    m_shown = std::move(shown);
    endResetModel();
}

bool CloneItemsModel::matches(int item) const
{
    // The number is matched by prefix and case-sensitively, the description anywhere and without
    // case. Filter "cal" matches item 305 "Caliper", and "30" matches it too.
    return QString::number(m_numbers.at(item)).startsWith(m_filter)
        || m_descriptions.at(item).contains(m_filter, Qt::CaseInsensitive);
}

int CloneItemsModel::itemAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_filter.isEmpty() ? row : m_shown.at(row);
}

long CloneItemsModel::itemNoAt(int row) const
{
    const int item = itemAt(row);
    // 0 stands for a row out of range.
    return item < 0 ? 0 : long(m_numbers.at(item));
}

int CloneItemsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_filter.isEmpty() ? m_numbers.size() : m_shown.size());
}

int CloneItemsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CloneItemsModel::data(const QModelIndex &index, int role) const
{
    const int item = itemAt(index.row());
    if (item < 0 || role != Qt::DisplayRole)
        return {};
    return index.column() == 0 ? QVariant(QString::number(m_numbers.at(item)))
                               : QVariant(m_descriptions.at(item));
}

QVariant CloneItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? QStringLiteral("Item") : QStringLiteral("Description");
}
