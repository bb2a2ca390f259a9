/*
 * Shows help pages from a HelpIndex loaded from the table path: a contents tree and a search tab
 * on the left of a splitter, and the page with a note bar on the right. Every way of opening a
 * page (topic number, tree item, search hit or link) ends in showPage. showPage records the
 * current file, clears the note and the word highlights, loads the page and names it in the title.
 * Because showPage clears them, callers set a note or highlights only after calling it.
 */
#include "frmHelp.h"

#include "Helpers.h"
#include "ImageList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// Items of the tree and of the result list store the file of their page under this role.
const int FileRole = Qt::UserRole;
const QString WindowTitle = QStringLiteral("Calidora Help");
} // namespace

frmHelp::frmHelp(QWidget *parent, const QString &tablePath)
    : QDialog(parent)
    , m_index(tablePath)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(WindowTitle);
    setWindowIcon(imgListMain().icon(QStringLiteral("HELP")));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildWindow();
    resize(960, 620);
}

void frmHelp::buildWindow()
{
    tabNavigation = new QTabWidget;
    tabNavigation->setObjectName(QStringLiteral("tabNavigation"));
    tabNavigation->addTab(buildContentsTab(), QStringLiteral("&Contents"));
    tabNavigation->addTab(buildSearchTab(), QStringLiteral("&Search"));

    lblNote = new QLabel;
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setMargin(6);
    lblNote->setStyleSheet(QStringLiteral("background: #fff4c2; border: 1px solid #d9b400;"));
    lblNote->hide();

    txtPage = new QTextBrowser;
    txtPage->setObjectName(QStringLiteral("txtPage"));
    // The browser does not follow links itself; every click goes to openLink.
    txtPage->setOpenLinks(false);
    connect(txtPage, &QTextBrowser::anchorClicked, this, &frmHelp::openLink);

    auto *pageSide = new QWidget;
    auto *pageLayout = new QVBoxLayout(pageSide);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(lblNote);
    pageLayout->addWidget(txtPage, 1);

    auto *splitter = new QSplitter;
    splitter->addWidget(tabNavigation);
    splitter->addWidget(pageSide);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 300, 660 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
}

QWidget *frmHelp::buildContentsTab()
{
    // Pages titled "Group: name" are listed under their group.
    tvwContents = new QTreeWidget;
    tvwContents->setObjectName(QStringLiteral("tvwContents"));
    tvwContents->setHeaderHidden(true);
    QHash<QString, QTreeWidgetItem *> groups;
    for (const HelpIndex::Page &page : m_index.pages()) {
        const qsizetype colon = page.title.indexOf(QLatin1String(": "));
        QTreeWidgetItem *item = nullptr;
        // Only a colon-space after the first character makes a group. For example, "Reports:
        // Printing" goes under a group "Reports" as "Printing".
        if (colon > 0) {
            const QString group = page.title.left(colon);
            // One parent per group, created with its first page. Group items are enabled but not
            // selectable and carry no file, so clicking one opens nothing.
            QTreeWidgetItem *&parent = groups[group];
            if (!parent) {
                parent = new QTreeWidgetItem(tvwContents, { group });
                parent->setFlags(Qt::ItemIsEnabled);
            }
            item = new QTreeWidgetItem(parent, { page.title.mid(colon + 2) });
        } else {
            item = new QTreeWidgetItem(tvwContents, { page.title });
        }
        item->setData(0, FileRole, page.file);
        // The full title is kept as the tool tip, which showPage uses for the window title.
        item->setToolTip(0, page.title);
    }
    connect(tvwContents, &QTreeWidget::itemActivated, this, &frmHelp::openTreeItem);
    // Both signals open the page, so either the keyboard or a single click works.
    connect(tvwContents, &QTreeWidget::itemClicked, this, &frmHelp::openTreeItem);
    return tvwContents;
}

QWidget *frmHelp::buildSearchTab()
{
    txtSearch = new QLineEdit;
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setPlaceholderText(QStringLiteral("Words to look for"));
    cmdSearch = new QPushButton(QStringLiteral("&Search"));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    SetButtonPicture(QStringLiteral("FIND"), cmdSearch);
    lblResults = new QLabel;
    lblResults->setObjectName(QStringLiteral("lblResults"));
    lblResults->setWordWrap(true);
    lstResults = new QListWidget;
    lstResults->setObjectName(QStringLiteral("lstResults"));

    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(txtSearch->text()); });
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { search(txtSearch->text()); });
    connect(lstResults, &QListWidget::itemActivated, this, &frmHelp::openListItem);
    connect(lstResults, &QListWidget::itemClicked, this, &frmHelp::openListItem);

    auto *tab = new QWidget;
    auto *row = new QHBoxLayout;
    row->addWidget(txtSearch, 1);
    row->addWidget(cmdSearch);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(lblResults);
    layout->addWidget(lstResults, 1);
    return tab;
}

bool frmHelp::showTopic(int topic)
{
    const HelpIndex::Page page = m_index.pageFor(topic);
    if (!page.file.isEmpty()) {
        showPage(page.file);
        return true;
    }
    // The note is set after showPage, since showPage clears it.
    showPage(m_index.contents().file);
    setNote(QStringLiteral("There is no help page for topic %1. The contents are shown instead: "
                           "choose a page from the list or search for a word.")
                .arg(topic));
    return false;
}

void frmHelp::showPage(const QString &file)
{
    setNote(QString());
    // Highlights from the previous page are dropped.
    txtPage->setExtraSelections({});
    m_currentFile = file;
    const QString path = m_index.pathOf(file);
    // A path starting with ':' is a Qt resource, so ":/help/a.htm" becomes the URL
    // "qrc:/help/a.htm"; any other path is a local file.
    txtPage->setSource(path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                                         : QUrl::fromLocalFile(path));
    QString title = WindowTitle;
    // The first tree item holding this file names the page in the title and is selected. A file
    // missing from the contents keeps the bare title.
    for (QTreeWidgetItemIterator it(tvwContents); *it; ++it) {
        if ((*it)->data(0, FileRole).toString() == file) {
            title += QStringLiteral(" - ") + (*it)->toolTip(0);
            tvwContents->setCurrentItem(*it);
            break;
        }
    }
    setWindowTitle(title);
}

int frmHelp::search(const QString &query)
{
    // Switches to the search tab and writes the query into the box, so a search started by a
    // caller looks like one the user typed.
    tabNavigation->setCurrentIndex(1);
    txtSearch->setText(query);
    lstResults->clear();
    const QList<HelpIndex::Hit> hits = m_index.search(query);
    for (const HelpIndex::Hit &hit : hits) {
        auto *item = new QListWidgetItem(hit.page.title, lstResults);
        item->setData(FileRole, hit.page.file);
    }
    // The tests run in this order: a blank query, then no hits, then the count of hits.
    if (query.trimmed().isEmpty())
        lblResults->setText(QStringLiteral("Type the words to look for, then press Search."));
    else if (hits.isEmpty())
        lblResults->setText(QStringLiteral("No page holds \"%1\".").arg(query.trimmed()));
    else
        lblResults->setText(QStringLiteral("%1 page(s) found:").arg(hits.size()));
    // The first hit is shown and highlighted. Highlighting comes after showPage because showPage
    // clears it.
    if (!hits.isEmpty()) {
        lstResults->setCurrentRow(0);
        showPage(hits.first().page.file);
        highlightWords(query);
    }
    return static_cast<int>(hits.size());
}

void frmHelp::setNote(const QString &text)
{
    lblNote->setText(text);
    lblNote->setVisible(!text.isEmpty());
}

void frmHelp::openLink(const QUrl &url)
{
    const QString scheme = url.scheme();
    // Links with no scheme, or with qrc or file, are pages of the table. Only the file name is
    // used, the page reloads only when it differs from the current one, and a fragment scrolls to
    // its anchor. Any other scheme goes to Run.
    if (scheme.isEmpty() || scheme == QLatin1String("qrc") || scheme == QLatin1String("file")) {
        const QString file = url.fileName();
        if (!file.isEmpty() && file != m_currentFile)
            showPage(file);
        if (url.hasFragment())
            txtPage->scrollToAnchor(url.fragment());
        return;
    }
    Run(url.toString());
}

void frmHelp::openListItem(QListWidgetItem *item)
{
    if (!item)
        return;
    showPage(item->data(FileRole).toString());
    // The highlights are applied again, since showPage removed them.
    if (item->listWidget() == lstResults)
        highlightWords(txtSearch->text());
}

void frmHelp::openTreeItem(QTreeWidgetItem *item)
{
    // Group items hold no file, so they are skipped.
    if (item && item->data(0, FileRole).isValid())
        showPage(item->data(0, FileRole).toString());
}

void frmHelp::highlightWords(const QString &query)
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 230, 100));
    // Each word of the query, split on white space, is found again and again, each search starting
    // after the previous match. With default flags the search ignores case and also matches inside
    // longer words.
    for (const QString &word : query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QTextCursor found(txtPage->document());
        while (!(found = txtPage->document()->find(word, found)).isNull())
            marks.append({ found, marked });
    }
    txtPage->setExtraSelections(marks);
    if (!marks.isEmpty()) {
        // The cursor goes to the first match of the first word, with no selection, and is scrolled
        // into view.
        QTextCursor first = marks.first().cursor;
        first.clearSelection();
        txtPage->setTextCursor(first);
        txtPage->ensureCursorVisible();
    }
}
