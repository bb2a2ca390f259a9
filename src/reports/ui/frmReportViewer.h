#pragma once

#include "Report.h"
#include "ReportProperties.h"
#include "ReportSortFields.h"

#include <QDate>
#include <QDialog>
#include <functional>

class CollapsibleGroup;
class Database;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ReportViewer;
struct ReportChoices;

// The report window: an explorer bar with the built-in reports, the add-on reports of the
// data folder and the option groups; a bar of title and display options above the viewer; a
// bar of three buttons below it. Every choice is remembered per report (the report's name is
// the settings section). Closing hides the window; after a status-report start it ends the
// program.
class frmReportViewer : public QDialog
{
    Q_OBJECT

public:
    explicit frmReportViewer(Database *db, QWidget *parent = nullptr);
    ~frmReportViewer() override;

    // The unattended start: a window of its own, shown not modally, that opens "Action Items
    // Due" with Show Past Due ticked and To = to; closing it ends the program.
    static frmReportViewer *showStatusReport(Database *db, const QDate &to);
    // Status-report mode: the date goes into the mode text (Tag) and closing ends the program.
    void setStatusReport(const QDate &to);

    // The designer button asks for the designer's path through this (the Options dialog on
    // its page for that path), given by the window that opens this one; without one the
    // question is not asked.
    void setDesignerPathEditor(std::function<void(QWidget *)> editor);

    // Opens and shows a report as a click on its entry does.
    void openReport(const QString &name, bool addOn = false);
    QString currentReport() const { return m_currentReport; }
    Report &report() { return m_report; }
    ReportViewer *viewer() const { return m_viewer; }
    // Delay of the first report after loading, in milliseconds.
    static constexpr int FirstReportDelay = 1000;
    // Delay between a changed option and the report running again with it, in milliseconds.
    static constexpr int RerunDelay = 300;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LoadReportBar();
    QWidget *makeTopBar();
    QWidget *makeBottomBar();
    QWidget *makeExplorer();
    QWidget *makeAddOnPanel();
    QWidget *makeDatesPanel();
    QWidget *makeGroupingPanel();
    QWidget *makeFieldsPanel();
    CollapsibleGroup *addGroup(
        QVBoxLayout *layout, const QString &key, const QString &caption, QWidget *panel);
    void fillLists();
    void connectChoices();
    void openFirstReport();

    QString reportPath() const;
    void loadDates();
    void loadAdditionalFields(bool sameReport);
    void locateTables();
    bool SetReportProps();
    void LoadSortFields();
    void SetGrouping();
    void ShowReport();
    bool checkShowChoices();
    void setFormulaFields(const ReportChoices &choices);
    ReportChoices currentChoices() const;

    void saveChoice(const QString &key, const QString &value);
    void optionChanged(const QString &key, const QString &value);
    void additionalFieldsClicked();
    void sortDirectionClicked();
    void periodChosen();
    void addOnClicked();
    void runDesigner();
    void moreReports();
    void reportSourceError(const QString &text, long code);

    Database *m_db;
    Report m_report;
    ReportProperties m_props;
    QList<ReportSortField> m_sortFields;
    QString m_currentReport;
    bool m_addOn = false;
    QString m_field1, m_field2;
    bool m_loading = true;
    bool m_selecting = false;
    bool m_statusReport = false;
    bool m_quitOnClose = false;
    bool m_positioned = false;
    QString m_tag;
    QTimer *m_rerun = nullptr;
    std::function<void(QWidget *)> m_designerPathEditor;

    QList<CollapsibleGroup *> m_groups;
    ReportViewer *m_viewer = nullptr;
    QLineEdit *txtReportTitle = nullptr;
    QCheckBox *chkTruncate = nullptr;
    QCheckBox *chkShowPastDue = nullptr;
    QCheckBox *chkSummary = nullptr;
    QToolButton *cmdSortBy = nullptr;
    QComboBox *cboSortBy = nullptr;
    QListWidget *lstFiles = nullptr;
    QLabel *lblDescription = nullptr;
    QDateEdit *dtpFromDate = nullptr;
    QLabel *lblBetween = nullptr;
    QDateEdit *dtpToDate = nullptr;
    QLabel *lblReportPeriod = nullptr;
    QComboBox *cboReportPeriod = nullptr;
    QListWidget *lstItemType = nullptr;
    QListWidget *lstGroupBy = nullptr;
    QCheckBox *chkOneGroupPerPage = nullptr;
    QListWidget *lstAddFields = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *cmdRunReportGenerator = nullptr;
    QPushButton *cmdMoreReports = nullptr;
    QPushButton *cmdClose = nullptr;
};
