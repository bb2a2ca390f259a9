/*
 * Table model of one item's file links, read and written through ItemLinks. GetLinks resets the
 * model, reads the column names once and the item's rows, then checks each row's file and repaints
 * the Link cells whose found state changed. m_found runs parallel to m_rows and decides whether a
 * Link cell shows a file icon; the icons are cached by MIME type. An edit must pass flags and
 * requestEdit, which both refuse while m_locked is set. setData then confirms the save, offers a
 * new link type to its lookup table, writes the row and stores the new text.
 */
#include "ItemLinksModel.h"

#include "Helpers.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "ItemLinks.h"
#include "LookupEntry.h"
#include "Messages.h"
#include "SaveQuestion.h"
#include "ShortDate.h"

#include <QApplication>
#include <QColor>
#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QMimeDatabase>
#include <QStyle>

namespace
{
const QString kModule = QStringLiteral("frmCalidora");
const QString kRequestUpdate = QStringLiteral("lxGridLinks_RequestUpdate");
// Any control index that is no lookup box of the item form means "Link Type".
constexpr int kLinkTypeControl = -1;

// Dates go through ShortDateText; any other value goes through EmptyIfNull, so a null cell shows
// as empty text.
QString cellText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return ShortDateText(value.toDate());
    return EmptyIfNull(value);
}
} // namespace

ItemLinksModel::ItemLinksModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
}

void ItemLinksModel::GetLinks(long itemNo)
{
    beginResetModel();
    m_itemNo = itemNo;
    m_rows.clear();
    m_found.clear();
    // A read failure is reported and leaves the rows empty, but endResetModel still runs, so begin
    // and end stay paired.
    try {
        readRows();
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("GetLinks"), error);
    }
    endResetModel();
    // The checks run after the reset because checkFile may open a message box; only rows whose
    // flag flipped are repainted.
    for (int row = 0; row < m_rows.size(); ++row)
        if (checkFile(row))
            emit dataChanged(index(row, Link), index(row, Link));
}

void ItemLinksModel::readRows()
{
    ItemLinks links(m_db);
    // Column names are read once and kept for every later item.
    if (m_columns.isEmpty())
        m_columns = links.columns();
    // An item number of zero or less gives no rows.
    if (m_itemNo > 0)
        m_rows = links.rows(m_itemNo);
    // Every row starts as not found, so a row's first check reports a change only when its file
    // exists.
    m_found = QList<bool>(m_rows.size(), false);
}

// Looks for the file of a row while verification is on; a missing file asks whether to stop
// verifying. True when the row's picture changed.
bool ItemLinksModel::checkFile(int row)
{
    // With verification off, every row ends as not found.
    const bool before = m_found.value(row);
    m_found[row] = false;
    const QString path = linkAt(row);
    if (m_verify && FileExists(path)) {
        m_found[row] = true;
    } else if (m_verify) {
        const int answer = ShowMessage(QStringLiteral("GetLinks"), kModule,
            MsgYesNo | MsgQuestion | MsgNoLog, path + QLatin1Char(' ') + GetMessage(9112), 9112);
        // m_verify stays false for the remaining rows and for later GetLinks calls, so the
        // question is asked only once.
        if (answer == AnsYes)
            m_verify = false;
    }
    return before != m_found[row];
}

qint64 ItemLinksModel::idAt(int row) const
{
    // A row past the end gives an empty row, so the id comes out as 0.
    return m_rows.value(row).value(ID).toLongLong();
}

QString ItemLinksModel::linkAt(int row) const
{
    return EmptyIfNull(m_rows.value(row).value(Link));
}

QStringList ItemLinksModel::linkTypes() const
{
    return LookupEntry::FillLookupList(m_db, LookupEntry::tableForControl(kLinkTypeControl));
}

QIcon ItemLinksModel::fileIcon(const QString &path) const
{
    QHash<QString, QIcon> &icons = m_icons;
    imgListMain(); // makes sure an icon theme is set
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    // The cache is keyed by MIME name, so two PDF links share one theme lookup.
    auto it = icons.constFind(mime.name());
    if (it != icons.constEnd())
        return *it;
    // The specific MIME icon is tried first, then the generic one, then the style's folder or file
    // icon.
    QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(
            QFileInfo(path).isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    icons.insert(mime.name(), icon);
    return icon;
}

bool ItemLinksModel::requestEdit(const QModelIndex &index)
{
    if (m_locked || !index.isValid())
        return false;
    switch (index.column()) {
    case LinkType:
        // An empty Link Type cell refuses the edit without a message.
        return !m_rows.at(index.row()).at(LinkType).toString().isEmpty();
    case Link:
    case Description:
        return true;
    default:
        // Any other column, such as the id, refuses with message 9126.
        ShowMessage(
            QStringLiteral("lxGridLinks_RequestEdit"), kModule, MsgNoLog, GetMessage(9126), 9126);
        return false;
    }
}

int ItemLinksModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ItemLinksModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ItemLinksModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QVariant &value = m_rows.at(index.row()).value(index.column());
    const bool link = index.column() == Link;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(value);
    case Qt::DecorationRole:
        return link && m_found.value(index.row()) ? QVariant(fileIcon(value.toString()))
                                                  : QVariant();
    case Qt::ForegroundRole:
        // Link cells show blue, underlined text, with the full path as tooltip.
        return link ? QVariant(QColor(0, 0, 255)) : QVariant();
    case Qt::FontRole:
        if (link) {
            QFont font;
            font.setUnderline(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        return link ? QVariant(value.toString()) : QVariant();
    default:
        return {};
    }
}

QVariant ItemLinksModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ItemLinksModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells are editable only while unlocked; requestEdit then filters by column.
    if (!m_locked)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ItemLinksModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || m_locked || !index.isValid())
        return false;
    const int column = index.column();
    if (column != LinkType && column != Link && column != Description)
        return false;
    const QString oldText = EmptyIfNull(m_rows.at(index.row()).at(column));
    const QString newText = value.toString();
    // Unchanged text returns false without asking. The save is confirmed before a link type is
    // offered, so a declined save adds nothing to the lookup table.
    if (newText == oldText || !SaveChangesConfirmed(kRequestUpdate, kModule))
        return false;
    if (column == LinkType && !acceptLinkType(newText))
        return false;
    return write(index.row(), column, oldText, newText);
}

// A link type not in its lookup table is offered to it; declined, the change is dropped.
bool ItemLinksModel::acceptLinkType(const QString &text)
{
    switch (LookupEntry::AddToLTable(m_db, kLinkTypeControl, text)) {
    case LookupEntry::Declined:
        ShowMessage(kRequestUpdate, kModule, MsgCritical | MsgNoLog, GetMessage(9088), 9088);
        return false;
    case LookupEntry::Error:
        return false;
    // Any result other than Declined or Error accepts the text.
    default:
        return true;
    }
}

bool ItemLinksModel::write(int row, int column, const QString &oldText, const QString &newText)
{
    try {
        // The database is written first; on failure m_rows is not touched, so the grid keeps the
        // old text.
        ItemLinks(m_db).change(idAt(row), m_columns.at(column), oldText, newText);
    } catch (const std::exception &error) {
        ReportItemError(kRequestUpdate, error);
        return false;
    }
    // Empty text is stored as null, which cellText shows as empty again.
    m_rows[row][column] = NullIfEmpty(newText);
    if (column == Link)
        checkFile(row);
    // The whole row repaints, because a new link can change its icon.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}
