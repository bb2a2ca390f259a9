#pragma once

#include "HelpIndex.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QUrl;

// The help window: the pages of the help table by topic number, a contents list and a
// full-text search. A topic without a page shows the contents with a note saying so.
class frmHelp : public QDialog
{
    Q_OBJECT
public:
    explicit frmHelp(
        QWidget *parent = nullptr, const QString &tablePath = QStringLiteral(":/help/index.txt"));

    // Shows the page of a topic; false (and the contents with a note) when it has none.
    bool showTopic(int topic);
    // Shows a page of the table by file name.
    void showPage(const QString &file);
    // Runs a search and shows the results on the search tab; answers the number of pages found.
    int search(const QString &query);

    QString currentFile() const { return m_currentFile; }
    const HelpIndex &index() const { return m_index; }

private:
    void buildWindow();
    QWidget *buildContentsTab();
    QWidget *buildSearchTab();
    void setNote(const QString &text);
    void openLink(const QUrl &url);
    void openListItem(QListWidgetItem *item);
    void openTreeItem(QTreeWidgetItem *item);
    void highlightWords(const QString &query);

    HelpIndex m_index;
    QString m_currentFile;
    QTabWidget *tabNavigation = nullptr;
    QTreeWidget *tvwContents = nullptr;
    QLineEdit *txtSearch = nullptr;
    QPushButton *cmdSearch = nullptr;
    QLabel *lblResults = nullptr;
    QListWidget *lstResults = nullptr;
    QLabel *lblNote = nullptr;
    QTextBrowser *txtPage = nullptr;
};
