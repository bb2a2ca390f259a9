/*
 * Runs the Super Find page: an explorer bar of groupings beside a tree view over an ItemTreeModel.
 * A grouping click goes through groupBy to LoadTreeView with Load, which queries the grouping's
 * values and reloads the model. The model's fetcher and node clicks call LoadTreeView with Expand
 * Node to fill one node's children on demand. m_grouping holds the grouping the tree was last
 * loaded with, and both expansion and clicks read it. Folder and item icons are built once and
 * built again when the key-word pictures change.
 */
#include "SuperFindPage.h"

#include "Database.h"
#include "DbError.h"
#include "ExplorerBar.h"
#include "Helpers.h"
#include "ImageList.h"
#include "ItemTreeModel.h"
#include "ItemTreeQueries.h"
#include "KeyWordImageList.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeView>

namespace
{

// The module name that ProcGuard receives along with each procedure name.
const QString kModule = QStringLiteral("frmCalidora");
// LoadTreeView compares its action argument with these two strings; any other action only loads
// the icons.
const QString kLoad = QStringLiteral("Load");
const QString kExpandNode = QStringLiteral("Expand Node");

// The picture of a key word from the key-word pictures, else a picture of the icon theme.
QPixmap folderPixmap(
    const KeyWordImageList *pictures, const QString &keyWord, const QString &themeName)
{
    // A missing picture list or key word gives a null icon, and the theme icon named themeName is
    // used instead, at 16 by 16.
    const QIcon icon = pictures ? pictures->icon(keyWord) : QIcon();
    return (icon.isNull() ? QIcon::fromTheme(themeName) : icon).pixmap(16, 16);
}

// Errors an empty result may raise; they end the tree's work without a word.
bool isQuiet(long number)
{
    // LoadTreeView swallows only these two numbers; every other DbError is reported.
    return number == 3502 || number == DbError::NoCurrentRecord;
}

} // namespace

SuperFindPage::SuperFindPage(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_bar(new ExplorerBar(this))
    , m_tree(new QTreeView(this))
    , m_model(new ItemTreeModel(this))
{
    setObjectName(QStringLiteral("SuperFindPage"));
    m_bar->setObjectName(QStringLiteral("expBarCalidora"));
    LoadExplorerBar(m_bar, QStringLiteral("GROUPBY"));
    // The bar is fixed at its preferred width once filled, so the tree, with stretch 1, takes all
    // spare width.
    m_bar->setFixedWidth(m_bar->sizeHint().width());

    m_tree->setObjectName(QStringLiteral("tvItems"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMouseTracking(true); // hot tracking
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_tree, 1);

    // Whenever the model calls the fetcher for a node, the call goes through LoadTreeView, so
    // errors are caught there; it always uses the current m_grouping.
    m_model->setFetcher(
        [this](const QModelIndex &node) { LoadTreeView(m_grouping, kExpandNode, node); });
    // Only the clicked item's caption is used; the first argument is ignored.
    connect(m_bar, &ExplorerBar::itemClicked, this,
        [this](const QString &, const QString &caption) { groupBy(caption); });
    connect(m_tree, &QTreeView::clicked, this, &SuperFindPage::tvItems_ItemClick);
}

SuperFindPage::~SuperFindPage() = default;

void SuperFindPage::setItemPictures(KeyWordImageList *pictures)
{
    // Drops the old list's reloaded connection, so its reloads no longer rebuild this page's
    // icons.
    if (m_pictures)
        disconnect(m_pictures, nullptr, this, nullptr);
    m_pictures = pictures;
    // Clearing the flag makes loadIcons build the folder icons from the new list.
    m_iconsLoaded = false;
    loadIcons();
    m_model->setItemPictures(pictures);
    if (pictures) {
        // After a reload the icons are rebuilt and the viewport repainted, so visible rows show
        // the new pictures.
        connect(pictures, &KeyWordImageList::reloaded, this, [this] {
            m_iconsLoaded = false;
            loadIcons();
            m_model->picturesChanged();
            m_tree->viewport()->update();
        });
    }
}

bool SuperFindPage::groupBy(const QString &caption)
{
    // The check comes before the bar is touched, so an unknown caption leaves bar, tree and
    // grouping as they were.
    if (!ItemTreeQueries::isGrouping(caption))
        return false;
    m_bar->setCurrentCaption(caption);
    LoadTreeView(caption, kLoad);
    // m_grouping changes only when the values query succeeds, so this is false after a failed load
    // unless that grouping was already current.
    return m_grouping == caption;
}

void SuperFindPage::LoadTreeView(
    const QString &text, const QString &action, const QModelIndex &hItem)
{
    ProcGuard guard(QStringLiteral("LoadTreeView"), kModule);
    // An empty text falls back to Custodian; an unknown grouping returns before the wait cursor
    // appears.
    const QString grouping = text.isEmpty() ? QStringLiteral("Custodian") : text;
    if (!ItemTreeQueries::isGrouping(grouping))
        return;
    // The wait cursor lasts for the whole scope, including when an exception is caught below.
    WaitCursor hourglass;
    try {
        loadIcons();
        if (action == kLoad)
            loadTree(grouping);
        else if (action == kExpandNode)
            expandNode(grouping, hItem);
    } catch (const DbError &error) {
        if (!isQuiet(error.number()))
            ReportError(QStringLiteral("LoadTreeView"), error.number(), error.description());
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("LoadTreeView"), error);
    }
}

void SuperFindPage::loadIcons()
{
    // Runs its build once; setItemPictures and the reloaded handler clear m_iconsLoaded to force a
    // rebuild.
    if (m_iconsLoaded)
        return;
    m_iconsLoaded = true;
    QIcon folder;
    // One folder icon with two states: the Closed picture for Off and the Open picture for On.
    folder.addPixmap(folderPixmap(m_pictures, QStringLiteral("Closed"), QStringLiteral("folder")),
        QIcon::Normal, QIcon::Off);
    folder.addPixmap(
        folderPixmap(m_pictures, QStringLiteral("Open"), QStringLiteral("folder-open")),
        QIcon::Normal, QIcon::On);
    m_model->setIcons(folder, imgListMain().icon(QStringLiteral("FORM")),
        imgListMain().icon(QStringLiteral("LINK")));
}

void SuperFindPage::loadTree(const QString &grouping)
{
    // The query runs before m_grouping is assigned, so if it throws, the previous grouping and
    // tree stay.
    const QList<ItemTreeRow> values = ItemTreeQueries::values(m_db, grouping);
    m_grouping = grouping;
    m_model->load(grouping, values);
    const QModelIndex root = m_model->rootIndex();
    m_tree->expand(root);
    // Scrolls to the last value under the root; with no values last is -1 and the root itself is
    // scrolled to.
    const int last = m_model->rowCount(root) - 1;
    m_tree->scrollTo(last >= 0 ? m_model->index(last, 0, root) : root);
}

void SuperFindPage::expandNode(const QString &grouping, const QModelIndex &node)
{
    // Invalid nodes, filled nodes and kinds without children are skipped, so each node is queried
    // at most once.
    if (!canExpand(node))
        return;
    // Children are looked up by the node's displayed text within the grouping.
    const QList<ItemTreeRow> rows = ItemTreeQueries::children(m_db, grouping, m_model->text(node));
    // Link groupings fill with Link nodes, which canExpand never expands; other groupings fill
    // with Item nodes.
    const bool links = ItemTreeQueries::isLinkGrouping(grouping);
    m_model->fill(
        node, rows, links ? ItemTreeModel::NodeKind::Link : ItemTreeModel::NodeKind::Item);
}

// Value nodes are filled with their items; grouped by "Master Items" an item can have parts
// of its own, so item nodes are filled too. Links and the root have nothing to fill.
bool SuperFindPage::canExpand(const QModelIndex &index) const
{
    // Filled nodes return false, so repeated clicks or fetches do not query again.
    if (!index.isValid() || m_model->isFilled(index))
        return false;
    switch (m_model->kind(index)) {
    case ItemTreeModel::NodeKind::Value:
        return true;
    case ItemTreeModel::NodeKind::Item:
        return ItemTreeQueries::isMasterItems(m_grouping);
    default:
        return false;
    }
}

void SuperFindPage::tvItems_ItemClick(const QModelIndex &index)
{
    ProcGuard guard(QStringLiteral("tvItems_ItemClick"), kModule);
    if (!index.isValid())
        return;
    // Fills first, then opens the node only when the fill produced rows, so a node without
    // children stays closed.
    if (canExpand(index)) {
        LoadTreeView(m_grouping, kExpandNode, index);
        if (m_model->rowCount(index) > 0)
            m_tree->expand(index);
    }
    const QString text = m_model->text(index);
    // Only Link nodes under a link grouping whose text holds the " -- " separator are run;
    // linkTarget takes the address from that text.
    if (ItemTreeQueries::isLinkGrouping(m_grouping)
        && m_model->kind(index) == ItemTreeModel::NodeKind::Link
        && text.contains(QLatin1String(" -- ")))
        Run(ItemTreeQueries::linkTarget(text));
    const qint64 itemNo = m_model->itemNo(index);
    // An item number of 0 means the node stands for no item, so nothing is emitted.
    if (itemNo != 0)
        emit itemClicked(long(itemNo));
}
