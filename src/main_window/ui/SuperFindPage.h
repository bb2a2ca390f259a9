#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

class Database;
class ExplorerBar;
class ItemTreeModel;
class KeyWordImageList;
class QTreeView;

// The Super Find page of the main window: the explorer bar expBarCalidora with the group
// "Group By" on the left, the item tree tvItems on the right.
//
// Clicking a grouping rebuilds the tree: a root captioned with the grouping and one node per
// grouping value. A value node is filled with its items ("Item No -- Description") when it is
// clicked or expanded; grouped by "Link Type" it is filled with links ("Item No -- Link"), and
// clicking a link opens it through the shell. Clicking a node that stands for an item reports
// its number (itemClicked), so that the main window shows that item.
class SuperFindPage : public QWidget
{
    Q_OBJECT

public:
    explicit SuperFindPage(Database &db, QWidget *parent = nullptr);
    ~SuperFindPage() override;

    ExplorerBar *explorerBar() const { return m_bar; }
    QTreeView *tvItems() const { return m_tree; }
    ItemTreeModel *model() const { return m_model; }
    // The caption of the current grouping (empty before the first).
    QString grouping() const { return m_grouping; }

    // The main window's key-word pictures: the folders ("Closed", "Open") and the items' pictures
    // come from it, and follow it when it is loaded again. Without it the tree shows pictures
    // of the icon theme.
    void setItemPictures(KeyWordImageList *pictures);

    // As a click on the explorer-bar item of that caption: makes it the grouping and rebuilds
    // the tree. A caption that is no grouping is refused (false; tree and grouping kept).
    bool groupBy(const QString &caption);

    // action "Load": rebuilds the tree for the grouping text (empty: "Custodian").
    // action "Expand Node": fills the children of node hItem, once.
    // Engine errors 3502 and 3021 end it silently; other failures are reported under
    // "LoadTreeView".
    void LoadTreeView(
        const QString &text, const QString &action, const QModelIndex &hItem = QModelIndex());

    // A click on a tree node: fills and opens a node that has no children yet, opens a link
    // node's address (grouping "Link Type") and reports the item of a node that stands for one.
    void tvItems_ItemClick(const QModelIndex &index);

signals:
    void itemClicked(long itemNo);

private:
    void loadIcons();
    void loadTree(const QString &grouping);
    void expandNode(const QString &grouping, const QModelIndex &node);
    bool canExpand(const QModelIndex &index) const;

    Database &m_db;
    ExplorerBar *m_bar;
    QTreeView *m_tree;
    ItemTreeModel *m_model;
    QString m_grouping;
    KeyWordImageList *m_pictures = nullptr;
    bool m_iconsLoaded = false;
};
