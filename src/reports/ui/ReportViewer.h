#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class Report;
class ReportLayout;
class ReportPageCanvas;

// Shows a report's pages: page moves, zoom, a tree of group values that jumps to their pages,
// print and export. Every report-source error (running, printing, exporting) is raised as
// reportSourceError with the engine's text and code, never shown by the viewer itself.
//
// Zoom levels: 1 fits the page width, 2 the whole page, any other value is a percentage
// (25 to 400).
class ReportViewer : public QWidget
{
    Q_OBJECT

public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report to show; the caller keeps it. viewReport() runs it and shows the first page.
    void setReportSource(Report *report);
    Report *reportSource() const { return m_report; }
    void viewReport();

    int pageCount() const;
    int currentPage() const; // 1-based; 0 without pages
    void showFirstPage();
    void showPreviousPage();
    void showNextPage();
    void showLastPage();
    void showPage(int page);

    void zoom(int level);
    int zoomLevel() const { return m_zoomLevel; }

    void setGroupTreeShown(bool shown);
    bool isGroupTreeShown() const;
    QStandardItemModel *groupTreeModel() const { return m_groups; }
    QTreeView *groupTree() const { return m_tree; }

    // Print through the print dialog; export to a file chosen in a save dialog (the format
    // follows its extension: .pdf, .xlsx, .docx or .txt).
    void printReport();
    void exportReport();

    const ReportLayout *reportLayout() const { return m_layout.get(); }
    ReportPageCanvas *canvas() const { return m_canvas; }

signals:
    void zoomChanged(int level);
    void reportSourceError(const QString &text, long code);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeToolBar();
    QToolButton *addButton(
        QWidget *bar, const QString &text, const QString &icon, void (ReportViewer::*slot)());
    void fillGroupTree();
    void applyZoom();
    void updatePageLabel();
    void groupClicked(const QModelIndex &index);

    Report *m_report = nullptr;
    std::unique_ptr<ReportLayout> m_layout;
    int m_zoomLevel = 1;
    QTreeView *m_tree = nullptr;
    QStandardItemModel *m_groups = nullptr;
    QScrollArea *m_scroll = nullptr;
    ReportPageCanvas *m_canvas = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_treeButton = nullptr;
};
