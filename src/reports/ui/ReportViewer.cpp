/*
 * A widget with a tool bar above a splitter, which holds the group tree and a scroll area around a
 * ReportPageCanvas. viewReport runs the report source into a ReportLayout the viewer owns, gives
 * it to the canvas, rebuilds the tree, reapplies the zoom and scrolls to page 1. The current page
 * is never stored: it is derived from the vertical scroll position through the canvas's pageAt,
 * and page moves work by setting the scroll bar. applyZoom turns the zoom level into a canvas
 * scale, and the two fit levels redo this on every resize. Print and export go through
 * ReportOutput and ReportExporter, and their ReportError exceptions become reportSourceError
 * signals.
 */
#include "ReportViewer.h"

#include "Report.h"
#include "ReportError.h"
#include "ReportExporter.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportPageCanvas.h"
#include "UiServices.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace
{

// Levels 1 and 2 are the fit modes and the rest are percentages. Each level is stored as item data
// in the zoom box, so zoom can look items up by level.
const int zoomLevels[] = { 1, 2, 25, 50, 75, 100, 125, 150, 200, 300, 400 };

QString zoomText(int level)
{
    if (level == 1)
        return QObject::tr("Page Width");
    if (level == 2)
        return QObject::tr("Whole Page");
    return QStringLiteral("%1%").arg(level);
}

} // namespace

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolBar());
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_groups = new QStandardItemModel(this);
    m_tree = new QTreeView(splitter);
    m_tree->setModel(m_groups);
    m_tree->header()->hide();
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_tree, &QTreeView::clicked, this, &ReportViewer::groupClicked);
    m_scroll = new QScrollArea(splitter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The canvas is created without a parent; setWidget gives the scroll area ownership of it.
    m_canvas = new ReportPageCanvas;
    m_scroll->setWidget(m_canvas);
    // Scrolling by any means updates the page label, since the current page follows the scroll
    // position.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &ReportViewer::updatePageLabel);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 160, 600 });
    layout->addWidget(splitter, 1);
    // Before any report runs, the label reads "Page 0 of 0", because both counts are 0 without a
    // layout.
    updatePageLabel();
}

ReportViewer::~ReportViewer() = default;

QToolButton *ReportViewer::addButton(
    QWidget *bar, const QString &text, const QString &icon, void (ReportViewer::*slot)())
{
    auto *button = new QToolButton(bar);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(QIcon::fromTheme(icon));
    // The button is text-only when the theme has no such icon, so it never shows up blank.
    button->setToolButtonStyle(
        button->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // The tree button passes no slot here; it is wired to toggled instead.
    if (slot)
        connect(button, &QToolButton::clicked, this, slot);
    bar->layout()->addWidget(button);
    return button;
}

QWidget *ReportViewer::makeToolBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    m_treeButton = addButton(bar, tr("Group Tree"), QStringLiteral("view-list-tree"), nullptr);
    m_treeButton->setCheckable(true);
    m_treeButton->setChecked(true);
    connect(m_treeButton, &QToolButton::toggled, this, &ReportViewer::setGroupTreeShown);
    addButton(bar, tr("Print"), QStringLiteral("document-print"), &ReportViewer::printReport);
    addButton(bar, tr("Export"), QStringLiteral("document-export"), &ReportViewer::exportReport);
    row->addSpacing(12);
    addButton(bar, tr("First Page"), QStringLiteral("go-first"), &ReportViewer::showFirstPage);
    addButton(
        bar, tr("Previous Page"), QStringLiteral("go-previous"), &ReportViewer::showPreviousPage);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    row->addWidget(m_pageLabel);
    addButton(bar, tr("Next Page"), QStringLiteral("go-next"), &ReportViewer::showNextPage);
    addButton(bar, tr("Last Page"), QStringLiteral("go-last"), &ReportViewer::showLastPage);
    row->addSpacing(12);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setToolTip(tr("Zoom"));
    for (int level : zoomLevels)
        m_zoomBox->addItem(zoomText(level), level);
    // activated fires only on a user's choice, not on the setCurrentIndex call in zoom, so zoom
    // does not call itself through the combo box.
    connect(m_zoomBox, &QComboBox::activated, this,
        [this](int index) { zoom(m_zoomBox->itemData(index).toInt()); });
    row->addWidget(m_zoomBox);
    row->addStretch(1);
    return bar;
}

void ReportViewer::setReportSource(Report *report)
{
    m_report = report;
}

void ReportViewer::viewReport()
{
    // If the run throws, m_layout stays null, so the canvas, tree and label all show an empty
    // viewer.
    m_layout.reset();
    m_canvas->setLayout(nullptr);
    if (m_report) {
        try {
            m_layout = std::make_unique<ReportLayout>(m_report->run());
        } catch (const ReportError &e) {
            emit reportSourceError(e.text(), e.code());
        }
    }
    m_canvas->setLayout(m_layout.get());
    fillGroupTree();
    applyZoom();
    showFirstPage();
}

void ReportViewer::fillGroupTree()
{
    m_groups->clear();
    if (!m_layout)
        return;
    // parents works as a stack whose entry at index n is the parent for a group of level n, with
    // the root at index 0. A level-1 group after a level-2 one trims the stack back to [root]. A
    // level-3 group right after a level-1 item repeats that item, so the new group hangs under it.
    QList<QStandardItem *> parents { m_groups->invisibleRootItem() };
    for (const GroupStart &group : m_layout->groupStarts()) {
        while (parents.size() > group.level)
            parents.removeLast();
        while (parents.size() < group.level)
            parents.append(parents.last()); // a level with no header shown: hang below the last
        auto *item = new QStandardItem(group.value.isEmpty() ? tr("(empty)") : group.value);
        // The page is stored 0-based; groupClicked adds 1 because showPage takes 1-based numbers.
        item->setData(group.page, Qt::UserRole);
        parents.last()->appendRow(item);
        parents.append(item);
    }
}

void ReportViewer::groupClicked(const QModelIndex &index)
{
    if (index.isValid())
        showPage(index.data(Qt::UserRole).toInt() + 1);
}

int ReportViewer::pageCount() const
{
    return m_layout ? m_layout->pageCount() : 0;
}

int ReportViewer::currentPage() const
{
    if (!m_layout)
        return 0;
    // Adding a gap makes the page that showPage scrolled to count as current. showPage sets the
    // value half a gap above the page's top. With a step of 112, page 3 sits at value 230, and
    // pageAt(242) = 236 / 112 = 2, which is 0-based page 2, or page 3.
    return m_canvas->pageAt(m_scroll->verticalScrollBar()->value() + ReportPageCanvas::gap) + 1;
}

void ReportViewer::showPage(int page)
{
    if (!m_layout)
        return;
    // Clamping keeps Previous on page 1 and Next on the last page where they are.
    page = std::clamp(page, 1, pageCount());
    // Half a gap of background shows above the page. A value beyond the scroll range is limited by
    // the scroll bar.
    m_scroll->verticalScrollBar()->setValue(
        m_canvas->pageTop(page - 1) - ReportPageCanvas::gap / 2);
    updatePageLabel();
}

void ReportViewer::showFirstPage()
{
    showPage(1);
}

void ReportViewer::showPreviousPage()
{
    showPage(currentPage() - 1);
}

void ReportViewer::showNextPage()
{
    showPage(currentPage() + 1);
}

void ReportViewer::showLastPage()
{
    showPage(pageCount());
}

void ReportViewer::updatePageLabel()
{
    m_pageLabel->setText(tr("Page %1 of %2").arg(currentPage()).arg(pageCount()));
}

void ReportViewer::zoom(int level)
{
    // 1 and 2 pass through as fit modes; other levels are clamped, so zoom(10) becomes 25.
    if (level != 1 && level != 2)
        level = std::clamp(level, 25, 400);
    const bool changed = level != m_zoomLevel;
    m_zoomLevel = level;
    const int index = m_zoomBox->findData(level);
    // A level missing from the list, such as 90, is added so that the box can show it as current.
    if (index < 0)
        m_zoomBox->addItem(zoomText(level), level);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(level));
    // The page is read before the scale changes and restored after, because a page's scroll
    // position moves with the scale.
    const int page = currentPage();
    applyZoom();
    showPage(page);
    if (changed)
        emit zoomChanged(level);
}

void ReportViewer::applyZoom()
{
    if (!m_layout) {
        m_canvas->setScale(1);
        return;
    }
    const QSizeF page = m_layout->content().definition.page.pageSize();
    // Percentages are relative to the page's size in points at the screen's logical DPI: at 96
    // DPI, 100% is 96 / 72 ≈ 1.33 pixels per point.
    const double pixelsPerPoint = logicalDpiX() / 72.0;
    const QSize room = m_scroll->viewport()->size()
        - QSize(2 * ReportPageCanvas::gap, 2 * ReportPageCanvas::gap);
    double scale = m_zoomLevel / 100.0 * pixelsPerPoint;
    if (m_zoomLevel == 1)
        scale = room.width() / page.width();
    else if (m_zoomLevel == 2)
        scale = std::min(room.width() / page.width(), room.height() / page.height());
    // 0.05 is the lowest scale, reached when the viewport is very small.
    m_canvas->setScale(std::max(0.05, scale));
    updatePageLabel();
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the fit modes depend on the viewport's size, so only they need a new scale.
    if (m_zoomLevel == 1 || m_zoomLevel == 2) {
        const int page = currentPage();
        applyZoom();
        showPage(page);
    }
}

void ReportViewer::setGroupTreeShown(bool shown)
{
    m_tree->setVisible(shown);
    // Called from code, this brings the button's check state into line. Called from toggled, the
    // state already matches, so no second toggled fires.
    if (m_treeButton->isChecked() != shown)
        m_treeButton->setChecked(shown);
}

bool ReportViewer::isGroupTreeShown() const
{
    // isHidden, unlike isVisible, reports the tree's own state even while the viewer itself is not
    // shown.
    return !m_tree->isHidden();
}

void ReportViewer::printReport()
{
    if (!m_layout)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The report's printer is selected before the dialog opens, and the dialog's range starts as
    // every page.
    ReportOutput::choosePrinter(*m_report, printer);
    printer.setDocName(m_layout->content().definition.title);
    printer.setFromTo(1, pageCount());
    // A cancelled dialog prints nothing.
    if (!Ui().printDialog(printer))
        return;
    try {
        ReportOutput::print(*m_layout, printer, printer.fromPage(), printer.toPage());
    } catch (const ReportError &e) {
        emit reportSourceError(e.text(), e.code());
    }
}

void ReportViewer::exportReport()
{
    if (!m_layout)
        return;
    FileDialogRequest request;
    request.title = tr("Export Report");
    request.filterName = tr("Report files (*.pdf *.xlsx *.docx *.txt)");
    request.pattern = QStringLiteral("*.pdf *.xlsx *.docx *.txt");
    request.defaultSuffix = QStringLiteral("pdf");
    request.fileName = m_layout->content().definition.title + QStringLiteral(".pdf");
    QString path = Ui().saveFileName(request);
    if (path.isEmpty())
        return;
    static const QHash<QString, ReportExportFormat> formats = {
        { QStringLiteral("pdf"), ReportExportFormat::Pdf },
        { QStringLiteral("xlsx"), ReportExportFormat::Excel },
        { QStringLiteral("docx"), ReportExportFormat::Word },
        { QStringLiteral("txt"), ReportExportFormat::Text },
    };
    // An unknown or missing extension gets .pdf appended and is written as PDF: "report.csv"
    // becomes "report.csv.pdf".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!formats.contains(suffix))
        path += QStringLiteral(".pdf");
    try {
        // formats.value falls back to Pdf in that case, which matches the appended extension.
        ReportExporter::exportLayout(
            *m_layout, formats.value(suffix, ReportExportFormat::Pdf), path);
    } catch (const ReportError &e) {
        emit reportSourceError(e.text(), e.code());
    }
}
