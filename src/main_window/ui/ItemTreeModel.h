#pragma once

#include "ItemTreeQueries.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <vector>

class KeyWordImageList;

// The item tree of the Super Find page: a root node captioned with the grouping, one node per
// grouping value below it, and below a value node its items (or links) once they are asked
// for. Children are filled once per node, on demand: a value node shows as expandable until
// it is filled, and expanding it in a view asks the fetcher to fill it, so a grouping of a
// hundred thousand items costs only what is opened.
class ItemTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum class NodeKind { Root, Value, Item, Link };
    enum Role {
        KeyRole = Qt::UserRole + 1, // "Root", the value, or position + first ten characters
        ItemNoRole, // the item a node stands for, 0 for none
        KindRole, // NodeKind as int
        LinkRole, // the address of a link node
    };

    explicit ItemTreeModel(QObject *parent = nullptr);
    ~ItemTreeModel() override;

    // Pictures: the folder of the root and value nodes (closed as QIcon::Off, open as On), the
    // item picture and the link picture.
    void setIcons(const QIcon &folder, const QIcon &item, const QIcon &link);
    // Item nodes show the picture the key words of their description choose from this list
    // (the item picture when there is none); null: every item shows the item picture.
    void setItemPictures(const KeyWordImageList *pictures);
    // The pictures of the list changed: item nodes choose theirs again.
    void picturesChanged();
    // Called by fetchMore() to fill a node that is not filled yet (normally with fill()).
    void setFetcher(std::function<void(const QModelIndex &)> fetcher);

    // Replaces the whole tree by a root with one value node per row.
    void load(const QString &rootText, const QList<ItemTreeRow> &values);
    void clear();
    // Gives a node its children, once; later calls for the same node do nothing.
    void fill(const QModelIndex &parent, const QList<ItemTreeRow> &rows, NodeKind kind);
    bool isFilled(const QModelIndex &index) const;

    QModelIndex rootIndex() const;
    NodeKind kind(const QModelIndex &index) const;
    QString text(const QModelIndex &index) const;
    qint64 itemNo(const QModelIndex &index) const;
    // The first node with this text below a parent (invalid when none).
    QModelIndex find(const QModelIndex &parent, const QString &text) const;
    // The texts of a node's children, in order.
    QStringList childTexts(const QModelIndex &parent) const;

    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node {
        QString text;
        QString link;
        qint64 itemNo = 0;
        NodeKind kind = NodeKind::Root;
        bool filled = false;
        int row = 0;
        mutable int picture = -1; // position in the key-word pictures, -1 until chosen
        Node *parent = nullptr;
        // Filled once and never resized afterwards, so the nodes' addresses stay valid.
        std::vector<Node> children;
    };

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    QVariant decoration(const Node &node) const;
    QIcon itemPicture(const Node &node) const;
    void forgetPictures(const QModelIndex &parent);
    QString key(const Node &node) const;

    std::vector<Node> m_top; // the root node alone, or nothing
    QIcon m_folder;
    QIcon m_item;
    QIcon m_link;
    const KeyWordImageList *m_pictures = nullptr;
    std::function<void(const QModelIndex &)> m_fetcher;
};
