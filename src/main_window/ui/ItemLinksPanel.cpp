/*
 * Builds the links grid over an ItemLinksModel, with Browse, Delete Link and an arrow that
 * switches the grid's height, and sends user actions to the model and to ItemLinks. Adding a link
 * (Browse, or URLs dropped on the grid's viewport) and deleting one both go through ItemLinks on
 * the shared Database and then call GetLinks. GetLinks reloads the model, resizes the columns and
 * applies the height again. setUnlocked keeps m_unlocked, the model's lock and both buttons in
 * step; the Browse and drop handlers also check the flag themselves.
 */
#include "ItemLinksPanel.h"

#include "GridAppearance.h"
#include "Helpers.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "ItemLinks.h"
#include "ItemLinksDelegate.h"
#include "ItemLinksModel.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "UiServices.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Module name passed with each procedure name to ProcGuard and ShowMessage.
const QString kModule = QStringLiteral("frmCalidora");
// 975 twips, and 2000 twips more when tall.
constexpr int kNormalHeight = 65;
// Only the difference (133) is used: applyHeight adds it on top of the normal height.
constexpr int kTallHeight = kNormalHeight + 133;
} // namespace

ItemLinksPanel::ItemLinksPanel(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("ItemLinksPanel"));
    buildControls();
    // Starts locked, so both buttons are disabled and the model refuses edits until the page is
    // unlocked.
    setUnlocked(false);
}

void ItemLinksPanel::buildControls()
{
    // The model is created first because the view and the delegate both take it.
    m_model = new ItemLinksModel(m_db, this);
    lxGridLinks = new QTableView(this);
    lxGridLinks->setObjectName(QStringLiteral("lxGridLinks"));
    lxGridLinks->setModel(m_model);
    lxGridLinks->setItemDelegate(new ItemLinksDelegate(m_model, lxGridLinks));
    lxGridLinks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridLinks->setSelectionMode(QAbstractItemView::SingleSelection);
    lxGridLinks->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    lxGridLinks->verticalHeader()->hide();
    // Row height is the font height plus 6; applyHeight reserves room for two rows of this height.
    lxGridLinks->verticalHeader()->setDefaultSectionSize(lxGridLinks->fontMetrics().height() + 6);
    lxGridLinks->horizontalHeader()->setStretchLastSection(true);
    // Drops arrive at the viewport, so the viewport accepts them and its drag events go to
    // eventFilter instead of to the view's own drop handling.
    lxGridLinks->setAcceptDrops(true);
    lxGridLinks->viewport()->setAcceptDrops(true);
    lxGridLinks->viewport()->installEventFilter(this);
    // A click is used only to open a link while locked; editing starts on a double click or the
    // edit key.
    connect(lxGridLinks, &QTableView::clicked, this, &ItemLinksPanel::lxGridLinks_Click);
    GridAppearance::follow(lxGridLinks);

    cmdBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setToolTip(QStringLiteral("Open the file dialog to browse for the file link"));
    SetButtonPicture(QStringLiteral("OPEN"), cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &ItemLinksPanel::cmdBrowse_Click);
    cmdLinkDelete = new QPushButton(QStringLiteral("Delete Lin&k"), this);
    cmdLinkDelete->setObjectName(QStringLiteral("cmdLinkDelete"));
    cmdLinkDelete->setToolTip(QStringLiteral("Delete the selected file link"));
    SetButtonPicture(QStringLiteral("DELETE"), cmdLinkDelete);
    connect(cmdLinkDelete, &QPushButton::clicked, this, &ItemLinksPanel::cmdLinkDelete_Click);
    imgUp = new QToolButton(this);
    imgUp->setObjectName(QStringLiteral("imgUp"));
    imgUp->setAutoRaise(true);
    connect(imgUp, &QToolButton::clicked, this, &ItemLinksPanel::imgUp_Click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(imgUp, 0, Qt::AlignRight);
    buttons->addWidget(cmdBrowse);
    buttons->addWidget(cmdLinkDelete);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    // AlignTop keeps the fixed-height grid at the top when the button column is taller.
    layout->addWidget(lxGridLinks, 1, Qt::AlignTop);
    layout->addLayout(buttons);
    // applyHeight needs both the grid and imgUp, so it runs after both are built.
    applyHeight();
}

void ItemLinksPanel::applyHeight()
{
    // The header, two rows and a scroll bar at least.
    const int rows = lxGridLinks->horizontalHeader()->sizeHint().height()
        + 2 * lxGridLinks->verticalHeader()->defaultSectionSize()
        + lxGridLinks->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // Example: a 22-pixel header, 20-pixel rows and a 17-pixel scroll bar give 22 + 40 + 17 + 4 =
    // 83, which is above the floor of 65; tall adds 133, for 216.
    lxGridLinks->setFixedHeight(
        std::max(rows, kNormalHeight) + (m_tall ? kTallHeight - kNormalHeight : 0));
    // The arrow points down while the grid is tall and up while it is normal.
    imgUp->setIcon(
        imgListMain().icon(m_tall ? QStringLiteral("DOWNARROW") : QStringLiteral("UPARROW")));
}

void ItemLinksPanel::GetLinks(long itemNo)
{
    ProcGuard guard(QStringLiteral("GetLinks"), kModule);
    m_model->GetLinks(itemNo);
    // Column widths follow the content, so they are measured again after every reload.
    lxGridLinks->resizeColumnsToContents();
    applyHeight();
}

void ItemLinksPanel::setUnlocked(bool unlocked)
{
    m_unlocked = unlocked;
    m_model->setLocked(!unlocked);
    cmdBrowse->setEnabled(unlocked);
    cmdLinkDelete->setEnabled(unlocked);
}

void ItemLinksPanel::SaveLink(const QString &link)
{
    ProcGuard guard(QStringLiteral("SaveLink"), kModule);
    const long itemNo = m_model->itemNo();
    // With no item shown (for example after GetLinks(0)) there is nothing to attach the link to.
    if (itemNo <= 0)
        return;
    try {
        ItemLinks(m_db).add(itemNo, link);
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("SaveLink"), error);
    }
    // Reloads even when the add failed, so the grid shows what the database holds.
    GetLinks(itemNo);
}

void ItemLinksPanel::cmdBrowse_Click()
{
    PlaySound(QStringLiteral("Click"));
    if (!m_unlocked)
        return;
    FileDialogRequest request;
    request.title = GetMessage(8020);
    request.filterName = QStringLiteral("All Files (*.*)");
    request.pattern = QStringLiteral("*.*");
    const QString path = Ui().openFileName(request);
    // A path that isLongEnough rejects is dropped silently here, whereas a drop shows message
    // 9119.
    if (ItemLinks::isLongEnough(path))
        SaveLink(path);
}

void ItemLinksPanel::lxGridLinks_OLEDragDrop(const QList<QUrl> &urls)
{
    PlaySound(QStringLiteral("Click"));
    if (!m_unlocked || urls.isEmpty())
        return;
    // Only the first of several dropped URLs is saved.
    const QUrl &first = urls.first();
    // Non-local URLs are kept as their full text rather than as a file path.
    const QString path = first.isLocalFile() ? first.toLocalFile() : first.toString();
    if (!ItemLinks::isLongEnough(path)) {
        ShowMessage(QStringLiteral("lxGridLinks_OLEDragDrop"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9119), 9119);
        return;
    }
    SaveLink(path);
}

void ItemLinksPanel::lxGridLinks_Click(const QModelIndex &index)
{
    // Opening works only while locked; while unlocked a click does nothing here.
    if (m_unlocked || !index.isValid() || index.column() != ItemLinksModel::Link)
        return;
    const QString link = m_model->linkAt(index.row());
    if (!link.isEmpty())
        Run(link);
}

void ItemLinksPanel::cmdLinkDelete_Click()
{
    const QString procedure = QStringLiteral("cmdLinkDelete_Click");
    ProcGuard guard(procedure, kModule);
    PlaySound(QStringLiteral("Delete"));
    // With single selection of whole rows, at most one row comes back.
    const QModelIndexList selected = lxGridLinks->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ShowMessage(QStringLiteral("cmdLinkDelete"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9118), 9118);
        return;
    }
    // Any answer other than Yes to message 3513 leaves the link in place.
    if (ShowMessage(procedure, kModule, MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(3513), 3513)
        != AnsYes)
        return;
    try {
        // Deletes by the row's ID, not its position, so the order the rows are shown in does not
        // matter.
        ItemLinks(m_db).remove(m_model->idAt(selected.first().row()));
    } catch (const std::exception &error) {
        ReportItemError(procedure, error);
    }
    // Reloads even after a failed delete.
    GetLinks(m_model->itemNo());
}

void ItemLinksPanel::imgUp_Click()
{
    m_tall = !m_tall;
    applyHeight();
}

bool ItemLinksPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport's events are handled; the filter passes on everything else.
    if (watched != lxGridLinks->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    // Enter and move are answered alike so the cursor shows a drop only while unlocked with URLs;
    // returning true keeps the view from handling the drag itself.
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (m_unlocked && drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // A drop without URLs goes on to the viewport's normal handling.
        if (!drop->mimeData()->hasUrls())
            return false;
        // lxGridLinks_OLEDragDrop checks the lock again before saving.
        drop->acceptProposedAction();
        lxGridLinks_OLEDragDrop(drop->mimeData()->urls());
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
