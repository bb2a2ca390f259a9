/*
 * Keeps the tree as Node values in nested std::vectors; each QModelIndex carries a raw pointer to
 * its Node, and each Node records its parent and its row. load builds the root and its value nodes
 * inside one model reset. An unfilled value node reports children; a view's fetchMore then calls
 * the fetcher, which normally calls fill to insert that node's rows once. The pointers stay valid
 * because each children vector is sized once and never changed, and load or clear rebuild
 * everything only inside a reset. Item pictures are chosen lazily from the key-word list and
 * cached per node until picturesChanged clears them.
 */
#include "ItemTreeModel.h"

#include "KeyWordImageList.h"

namespace
{
// Item texts are matched against key words only after the first separator; for example "123 --
// Infusion pump" is matched as "Infusion pump".
const QString kSeparator = QStringLiteral(" -- ");
} // namespace

ItemTreeModel::ItemTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ItemTreeModel::~ItemTreeModel() = default;

void ItemTreeModel::setIcons(const QIcon &folder, const QIcon &item, const QIcon &link)
{
    m_folder = folder;
    m_item = item;
    m_link = link;
}

void ItemTreeModel::setItemPictures(const KeyWordImageList *pictures)
{
    m_pictures = pictures;
    // Cached picture positions belong to the previous list, so they are cleared.
    picturesChanged();
}

void ItemTreeModel::picturesChanged()
{
    // With no tree there is nothing to clear.
    if (!m_top.empty())
        forgetPictures(rootIndex());
}

// Forgets the chosen pictures below a node and tells the views.
void ItemTreeModel::forgetPictures(const QModelIndex &parent)
{
    Node *node = nodeOf(parent);
    if (!node || node->children.empty())
        return;
    for (Node &child : node->children) {
        child.picture = -1;
        if (!child.children.empty())
            forgetPictures(indexOf(&child));
    }
    // One signal per parent, spanning its first to last child and limited to DecorationRole, tells
    // the views to redraw the pictures.
    emit dataChanged(
        indexOf(&node->children.front()), indexOf(&node->children.back()), { Qt::DecorationRole });
}

void ItemTreeModel::setFetcher(std::function<void(const QModelIndex &)> fetcher)
{
    m_fetcher = std::move(fetcher);
}

void ItemTreeModel::load(const QString &rootText, const QList<ItemTreeRow> &values)
{
    beginResetModel();
    m_top.clear();
    // m_top holds only the root; its children vector is sized once below, so the value nodes'
    // addresses stay fixed for the indexes and parent pointers.
    Node &root = m_top.emplace_back();
    root.text = rootText;
    root.kind = NodeKind::Root;
    // The root is marked filled so that the fetcher is never asked for it.
    root.filled = true;
    root.children.resize(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        Node &value = root.children[size_t(i)];
        value.text = values[i].text;
        value.itemNo = values[i].itemNo;
        value.kind = NodeKind::Value;
        // row is kept for indexOf, and parent for parent().
        value.row = int(i);
        value.parent = &root;
    }
    endResetModel();
}

void ItemTreeModel::clear()
{
    beginResetModel();
    m_top.clear();
    endResetModel();
}

void ItemTreeModel::fill(const QModelIndex &parent, const QList<ItemTreeRow> &rows, NodeKind kind)
{
    Node *node = nodeOf(parent);
    // An invalid or foreign index, or a second fill of the same node, is ignored.
    if (!node || node->filled)
        return;
    // Marked filled before the empty check, so a node with no rows is not fetched again.
    node->filled = true;
    if (rows.isEmpty()) {
        // The expander goes away.
        emit dataChanged(parent, parent);
        return;
    }
    // Example: three rows are announced as rows 0 to 2.
    beginInsertRows(parent, 0, int(rows.size()) - 1);
    node->children.resize(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Node &child = node->children[size_t(i)];
        child.text = rows[i].text;
        child.link = rows[i].link;
        child.itemNo = rows[i].itemNo;
        child.kind = kind;
        child.row = int(i);
        child.parent = node;
    }
    endInsertRows();
}

bool ItemTreeModel::isFilled(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node && node->filled;
}

QModelIndex ItemTreeModel::rootIndex() const
{
    return m_top.empty() ? QModelIndex() : createIndex(0, 0, const_cast<Node *>(&m_top.front()));
}

ItemTreeModel::NodeKind ItemTreeModel::kind(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    // An invalid index reports Root.
    return node ? node->kind : NodeKind::Root;
}

QString ItemTreeModel::text(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->text : QString();
}

qint64 ItemTreeModel::itemNo(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->itemNo : 0;
}

QModelIndex ItemTreeModel::find(const QModelIndex &parent, const QString &text) const
{
    const Node *node = nodeOf(parent);
    // An invalid parent means the top level, which holds only the root.
    const std::vector<Node> &list = node ? node->children : m_top;
    for (const Node &child : list) {
        if (child.text == text)
            return indexOf(&child);
    }
    return {};
}

QStringList ItemTreeModel::childTexts(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    QStringList texts;
    for (const Node &child : node ? node->children : m_top)
        texts.append(child.text);
    return texts;
}

QModelIndex ItemTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node *node = nodeOf(parent);
    // A foreign index yields no node; it is refused here rather than treated as the top level.
    if (parent.isValid() && !node)
        return {};
    const std::vector<Node> &list = node ? node->children : m_top;
    if (size_t(row) >= list.size())
        return {};
    return createIndex(row, 0, const_cast<Node *>(&list[size_t(row)]));
}

QModelIndex ItemTreeModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    return node && node->parent ? indexOf(node->parent) : QModelIndex();
}

int ItemTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node *node = nodeOf(parent);
    if (parent.isValid() && !node)
        return 0;
    return int(node ? node->children.size() : m_top.size());
}

int ItemTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ItemTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return node->text;
    case Qt::DecorationRole:
        return decoration(*node);
    case KeyRole:
        return key(*node);
    case ItemNoRole:
        return node->itemNo;
    case KindRole:
        return int(node->kind);
    case LinkRole:
        return node->link;
    default:
        return {};
    }
}

bool ItemTreeModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // The invisible top has children only while the root exists.
    if (!parent.isValid())
        return !m_top.empty();
    if (!node)
        return false;
    // An unfilled value node claims children so the view draws an expander; unfilled item and link
    // nodes do not.
    if (!node->filled)
        return node->kind == NodeKind::Value;
    return !node->children.empty();
}

bool ItemTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // Without a fetcher, value nodes still show an expander but never get filled.
    return node && !node->filled && node->kind == NodeKind::Value && m_fetcher;
}

void ItemTreeModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_fetcher(parent);
}

ItemTreeModel::Node *ItemTreeModel::nodeOf(const QModelIndex &index) const
{
    // Indexes of another model are refused before their internal pointer is cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<Node *>(index.internalPointer());
}

QModelIndex ItemTreeModel::indexOf(const Node *node) const
{
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

QVariant ItemTreeModel::decoration(const Node &node) const
{
    switch (node.kind) {
    case NodeKind::Root:
    case NodeKind::Value:
        return m_folder;
    case NodeKind::Item:
        return itemPicture(node);
    case NodeKind::Link:
        return m_link;
    }
    return {};
}

// The picture the key words of the item's description choose, chosen once per node.
QIcon ItemTreeModel::itemPicture(const Node &node) const
{
    if (!m_pictures)
        return m_item;
    if (node.picture < 0) {
        const qsizetype separator = node.text.indexOf(kSeparator);
        // When there is no separator, the whole text is matched.
        const QStringView description = separator < 0
            ? QStringView(node.text)
            : QStringView(node.text).mid(separator + kSeparator.size());
        // Cached in the mutable field because data() is const.
        node.picture = m_pictures->FindIconIndex(description);
    }
    const QIcon icon = m_pictures->icon(node.picture);
    // When the list gives no icon for that position, the plain item picture is shown.
    return icon.isNull() ? m_item : icon;
}

QString ItemTreeModel::key(const Node &node) const
{
    switch (node.kind) {
    case NodeKind::Root:
        return QStringLiteral("Root");
    case NodeKind::Value:
        return node.text;
    default:
        // Example: the node at row 2 with text "Pump -- Main pump" gets the key "3Pump -- Ma".
        return QString::number(node.row + 1) + node.text.left(10);
    }
}
