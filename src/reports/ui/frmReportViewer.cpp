/*
 * Runs the built-in and add-on reports in an embedded viewer. An explorer panel holds report
 * buttons and collapsible option groups, and a top bar holds the title, truncate, past-due,
 * summary and sort controls. Each option is stored in a settings section named after the current
 * report, and a change restarts a single-shot timer that reruns the report. openReport drives a
 * run through loadDates, loadAdditionalFields, SetReportProps, LoadSortFields, SetGrouping and
 * ShowReport, in that order. m_selecting marks changes made by code so they are neither saved nor
 * rerun. In status mode the window runs the due list unattended and quits the application when
 * closed.
 */
#include "frmReportViewer.h"

#include "Clock.h"
#include "CollapsibleGroup.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "ImageList.h"
#include "LookupTables.h"
#include "Messages.h"
#include "ReportCatalogue.h"
#include "ReportChoices.h"
#include "ReportError.h"
#include "ReportFormulas.h"
#include "ReportGrouping.h"
#include "ReportPeriods.h"
#include "ReportViewer.h"
#include "ShortDate.h"
#include "TableDef.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

namespace
{

// The values of the Item Type lookup table; a failure is reported and lists none.
QStringList itemTypes(Database &db)
{
    // On a database error the error is reported, and the item-type list gets only its "All" entry.
    try {
        return LookupTables::values(db, QStringLiteral("Item Type"));
    } catch (const DbError &e) {
        ReportError(QStringLiteral("FillLookupList"), e.number(), e.description());
        return {};
    }
}

const QString Module = QStringLiteral("frmReportViewer");

QDate storedDate(const QString &text)
{
    // ISO text is tried first, then month/day/year with unpadded numbers; text in neither form
    // gives an invalid date, which callers replace.
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    return date;
}

void selectText(QListWidget *list, const QString &text)
{
    // With no exact match the current item is cleared, and chosenText then answers an empty
    // string.
    const auto found = list->findItems(text, Qt::MatchExactly);
    list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

QString chosenText(const QListWidget *list)
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

} // namespace

frmReportViewer::frmReportViewer(Database *db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("Reports"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 760);
    // The widgets are built first because fillLists and connectChoices need every list and box to
    // exist.
    LoadReportBar();
    fillLists();
    m_rerun = new QTimer(this);
    m_rerun->setSingleShot(true);
    m_rerun->setInterval(RerunDelay);
    // The rerun opens the same report again, keeping its add-on flag.
    connect(m_rerun, &QTimer::timeout, this, [this] { openReport(m_currentReport, m_addOn); });
    connectChoices();
    // The first report opens from the event loop after a delay, so the constructor returns first
    // and a caller can still call setStatusReport, which openFirstReport reads.
    QTimer::singleShot(FirstReportDelay, this, &frmReportViewer::openFirstReport);
}

frmReportViewer::~frmReportViewer() = default;

frmReportViewer *frmReportViewer::showStatusReport(Database *db, const QDate &to)
{
    auto *window = new frmReportViewer(db);
    // The window is not deleted on close; closeEvent hides it and, in this mode, quits the
    // application.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setStatusReport(to);
    window->setModal(false);
    window->show();
    return window;
}

void frmReportViewer::setStatusReport(const QDate &to)
{
    m_statusReport = true;
    m_quitOnClose = true;
    // The to-date is kept as ISO text, and checkShowChoices reads it back once.
    m_tag = to.toString(Qt::ISODate);
}

void frmReportViewer::setDesignerPathEditor(std::function<void(QWidget *)> editor)
{
    m_designerPathEditor = std::move(editor);
}

// Layout ----------------------------------------------------------------------------------

void frmReportViewer::LoadReportBar()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(makeExplorer());
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(makeTopBar());
    m_viewer = new ReportViewer(right);
    rightLayout->addWidget(m_viewer, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 230, 870 });
    layout->addWidget(splitter, 1);
    layout->addWidget(makeBottomBar());
}

QWidget *frmReportViewer::makeTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("REPORT_TOP_BAR"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    auto *label = new QLabel(QStringLiteral("Report Title:"), bar);
    label->setObjectName(QStringLiteral("RPT_TITLE_LABEL"));
    txtReportTitle = new QLineEdit(bar);
    txtReportTitle->setObjectName(QStringLiteral("txtReportTitle"));
    txtReportTitle->setToolTip(QStringLiteral("Enter an alternate title for the report"));
    chkTruncate = new QCheckBox(QStringLiteral("Truncate"), bar);
    chkTruncate->setObjectName(QStringLiteral("chkTruncate"));
    chkShowPastDue = new QCheckBox(QStringLiteral("Show Past Due"), bar);
    chkShowPastDue->setObjectName(QStringLiteral("chkShowPastDue"));
    chkShowPastDue->setMinimumWidth(100);
    chkSummary = new QCheckBox(QStringLiteral("Summary"), bar);
    chkSummary->setObjectName(QStringLiteral("chkSummary"));
    chkSummary->setMinimumWidth(70);
    cmdSortBy = new QToolButton(bar);
    cmdSortBy->setObjectName(QStringLiteral("RPT_SORTBY_LABEL"));
    cmdSortBy->setText(QStringLiteral("Sort By:"));
    cmdSortBy->setCheckable(true);
    cmdSortBy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdSortBy->setIcon(imgListMain().icon(QStringLiteral("ASC")));
    cmdSortBy->setToolTip(QStringLiteral("Click to reverse the sort order"));
    cmdSortBy->setMinimumWidth(70);
    cboSortBy = new QComboBox(bar);
    cboSortBy->setObjectName(QStringLiteral("cboSortBy"));
    cboSortBy->setMinimumWidth(100);
    row->addWidget(label);
    row->addWidget(txtReportTitle, 1);
    for (QWidget *w : std::initializer_list<QWidget *> {
             chkTruncate, chkShowPastDue, chkSummary, cmdSortBy, cboSortBy })
        row->addWidget(w);
    return bar;
}

QWidget *frmReportViewer::makeBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("REPORT_BOTTOM_BAR"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    cmdRunReportGenerator = new QPushButton(QStringLiteral("Report Designer"), bar);
    cmdRunReportGenerator->setObjectName(QStringLiteral("cmdRunReportGenerator"));
    cmdMoreReports = new QPushButton(QStringLiteral("More &Reports"), bar);
    cmdMoreReports->setObjectName(QStringLiteral("cmdMoreReports"));
    cmdClose = new QPushButton(QStringLiteral("Close"), bar);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetButtonPicture(QStringLiteral("CLOSE"), cmdClose);
    row->addWidget(cmdRunReportGenerator);
    row->addWidget(cmdMoreReports);
    row->addStretch(1);
    row->addWidget(cmdClose);
    return bar;
}

QWidget *frmReportViewer::makeExplorer()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ExplorerBar"));
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *reports = new QWidget(content);
    auto *reportsLayout = new QVBoxLayout(reports);
    reportsLayout->setContentsMargins(8, 0, 0, 0);
    reportsLayout->setSpacing(0);
    // Each built-in report gets a button named and captioned after the report, which opens it as a
    // built-in.
    for (const auto &entry : ReportCatalogue::builtInReports()) {
        auto *button = new QToolButton(reports);
        button->setObjectName(entry.name);
        button->setText(entry.name);
        button->setIcon(imgListMain().icon(entry.iconKey));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        reportsLayout->addWidget(button);
        connect(
            button, &QToolButton::clicked, this, [this, name = entry.name] { openReport(name); });
    }
    // Groups are added in a fixed order that SetReportProps relies on: 0 reports, 1 add-ons, 2
    // dates, 3 item types, 4 grouping, 5 more fields.
    addGroup(layout, QStringLiteral("RPT_REPORTS"), QStringLiteral("Reports"), reports);
    addGroup(layout, QStringLiteral("RPT_ADDONS"), QStringLiteral("Add On Rpts"), makeAddOnPanel());
    addGroup(layout, QStringLiteral("RPT_DATES"), QStringLiteral("Report Dates"), makeDatesPanel());
    lstItemType = new QListWidget(content);
    lstItemType->setObjectName(QStringLiteral("lstItemType"));
    lstItemType->setMaximumHeight(120);
    addGroup(layout, QStringLiteral("RPT_ITEMTYPES"), QStringLiteral("Item Types"), lstItemType);
    addGroup(
        layout, QStringLiteral("RPT_GROUPING"), QStringLiteral("Grouping"), makeGroupingPanel());
    addGroup(
        layout, QStringLiteral("RPT_FIELDS"), QStringLiteral("More Fields"), makeFieldsPanel());
    layout->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(210);
    return scroll;
}

CollapsibleGroup *frmReportViewer::addGroup(
    QVBoxLayout *layout, const QString &key, const QString &caption, QWidget *panel)
{
    auto *group = new CollapsibleGroup(key, caption, layout->parentWidget());
    group->setPanel(panel);
    layout->addWidget(group);
    // m_groups keeps the order of addition, and SetReportProps expands the groups by that index.
    m_groups.append(group);
    return group;
}

QWidget *frmReportViewer::makeAddOnPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    lstFiles = new QListWidget(panel);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setToolTip(QStringLiteral("Select an add-on report to run"));
    lstFiles->setMaximumHeight(90);
    lblDescription = new QLabel(panel);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    layout->addWidget(lstFiles);
    layout->addWidget(lblDescription);
    return panel;
}

QWidget *frmReportViewer::makeDatesPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    const auto picker = [panel](const QString &name) {
        auto *edit = new QDateEdit(panel);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(ShortDateFormat());
        // This earliest allowed date is also the start date loadDates uses for an activity report
        // whose dates were never chosen.
        edit->setMinimumDate(QDate(1901, 1, 1));
        return edit;
    };
    dtpFromDate = picker(QStringLiteral("dtpFromDate"));
    lblBetween = new QLabel(panel);
    lblBetween->setObjectName(QStringLiteral("lblBetween"));
    dtpToDate = picker(QStringLiteral("dtpToDate"));
    lblReportPeriod = new QLabel(QStringLiteral("--Report Period--"), panel);
    lblReportPeriod->setObjectName(QStringLiteral("lblReportPeriod"));
    cboReportPeriod = new QComboBox(panel);
    cboReportPeriod->setObjectName(QStringLiteral("cboReportPeriod"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             dtpFromDate, lblBetween, dtpToDate, lblReportPeriod, cboReportPeriod })
        layout->addWidget(w);
    return panel;
}

QWidget *frmReportViewer::makeGroupingPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    lstGroupBy = new QListWidget(panel);
    lstGroupBy->setObjectName(QStringLiteral("lstGroupBy"));
    lstGroupBy->setMaximumHeight(120);
    chkOneGroupPerPage = new QCheckBox(QStringLiteral("Start each group\non a new page"), panel);
    chkOneGroupPerPage->setObjectName(QStringLiteral("chkOneGroupPerPage"));
    layout->addWidget(lstGroupBy);
    layout->addWidget(chkOneGroupPerPage);
    return panel;
}

QWidget *frmReportViewer::makeFieldsPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    lstAddFields = new QListWidget(panel);
    lstAddFields->setObjectName(QStringLiteral("lstAddFields"));
    lstAddFields->setSelectionMode(QAbstractItemView::MultiSelection);
    lstAddFields->setToolTip(QStringLiteral("Select up to 2 additional fields"));
    lstAddFields->setFixedHeight(140);
    lblWarning = new QLabel(QStringLiteral("Only two additional fields may be selected!"), panel);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    lblWarning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    lblWarning->setFixedHeight(140);
    lblWarning->hide();
    layout->addWidget(lstAddFields);
    layout->addWidget(lblWarning);
    return panel;
}

void frmReportViewer::fillLists()
{
    // "All" is always the first entry, even without a database.
    lstItemType->addItem(QStringLiteral("All"));
    if (m_db) {
        for (const QString &type : itemTypes(*m_db)) {
            // The "Cal Not Req" type is never offered.
            if (type != QStringLiteral("Cal Not Req"))
                lstItemType->addItem(type);
        }
        QStringList fields;
        for (const FieldDef &field : m_db->tableDef(QStringLiteral("ItemMaster")).fields())
            fields.append(field.name);
        // Sorted without regard to case before adding, because the widget itself does not sort
        // this list.
        fields.sort(Qt::CaseInsensitive);
        lstAddFields->addItems(fields);
    }
    cboReportPeriod->addItems(ReportPeriods::names());
    // The period starts on the custom entry; only a user choice, through activated, calls
    // periodChosen.
    cboReportPeriod->setCurrentText(ReportPeriods::custom());
    if (HasApp())
        lstFiles->addItems(ReportCatalogue::addOnReports(App().DataPath()));
}

// Choices ---------------------------------------------------------------------------------

void frmReportViewer::connectChoices()
{
    connect(txtReportTitle, &QLineEdit::textEdited, this,
        [this](const QString &text) { optionChanged(QStringLiteral("ReportTitle"), text); });
    // Check boxes store "1" or "0", the values that SetReportProps and ShowReport compare against.
    const auto checkSetting = [this](QCheckBox *box, const QString &key) {
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            optionChanged(key, on ? QStringLiteral("1") : QStringLiteral("0"));
        });
    };
    checkSetting(chkTruncate, QStringLiteral("TruncateFields"));
    checkSetting(chkShowPastDue, QStringLiteral("IncludePastDue"));
    checkSetting(chkSummary, QStringLiteral("SummaryOnly"));
    checkSetting(chkOneGroupPerPage, QStringLiteral("OneGroupPerPage"));
    connect(lstItemType, &QListWidget::currentTextChanged, this,
        [this](const QString &text) { optionChanged(QStringLiteral("ItemType"), text); });
    // A double click on an item type reruns at once instead of waiting for the timer.
    connect(lstItemType, &QListWidget::itemDoubleClicked, this,
        [this] { openReport(m_currentReport, m_addOn); });
    connect(lstGroupBy, &QListWidget::currentTextChanged, this,
        [this](const QString &text) { optionChanged(QStringLiteral("GroupByField"), text); });
    // activated fires only on user choices, so the index changes made in LoadSortFields store
    // nothing.
    connect(cboSortBy, &QComboBox::activated, this,
        [this](int index) { optionChanged(QStringLiteral("SortBy"), QString::number(index)); });
    connect(dtpFromDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        optionChanged(QStringLiteral("FromDate"), date.toString(Qt::ISODate));
    });
    connect(dtpToDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        optionChanged(QStringLiteral("ToDate"), date.toString(Qt::ISODate));
    });
    connect(cboReportPeriod, &QComboBox::activated, this, &frmReportViewer::periodChosen);
    connect(lstAddFields, &QListWidget::itemSelectionChanged, this,
        &frmReportViewer::additionalFieldsClicked);
    connect(cmdSortBy, &QToolButton::clicked, this, &frmReportViewer::sortDirectionClicked);
    connect(lstFiles, &QListWidget::itemClicked, this, &frmReportViewer::addOnClicked);
    connect(lstFiles, &QListWidget::itemDoubleClicked, this, &frmReportViewer::addOnClicked);
    connect(cmdRunReportGenerator, &QPushButton::clicked, this, &frmReportViewer::runDesigner);
    connect(cmdMoreReports, &QPushButton::clicked, this, &frmReportViewer::moreReports);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_viewer, &ReportViewer::zoomChanged, this,
        [this](int level) { saveChoice(QStringLiteral("ZoomLevel"), QString::number(level)); });
    connect(m_viewer, &ReportViewer::reportSourceError, this, &frmReportViewer::reportSourceError);
}

void frmReportViewer::saveChoice(const QString &key, const QString &value)
{
    // Settings go to a section named after the current report; nothing is stored while code is
    // setting widgets or before a report is open.
    if (!m_selecting && !m_currentReport.isEmpty())
        App().SaveSetting(m_currentReport, key, value);
}

// A changed option is stored at once, and the report on screen runs again with it shortly
// after (a run of changes, such as typing a title, runs it once).
void frmReportViewer::optionChanged(const QString &key, const QString &value)
{
    // Calling start on a running single-shot timer restarts its interval, which is how a burst of
    // changes ends in a single rerun.
    if (m_selecting || m_currentReport.isEmpty())
        return;
    saveChoice(key, value);
    m_rerun->start();
}

void frmReportViewer::additionalFieldsClicked()
{
    if (m_selecting || m_loading)
        return;
    const auto selected = lstAddFields->selectedItems();
    // With a third selection the list is swapped for the warning for one second. The stored names
    // stay, and the extra item stays selected, so checkShowChoices refuses the next run until an
    // item is deselected.
    if (selected.size() >= 3) {
        lstAddFields->hide();
        lblWarning->show();
        QTimer::singleShot(1000, this, [this] {
            lblWarning->hide();
            lstAddFields->show();
        });
        return;
    }
    QStringList names;
    // Names follow list order, not click order; value() gives an empty name when fewer than two
    // are selected.
    for (int row = 0; row < lstAddFields->count(); ++row) {
        if (lstAddFields->item(row)->isSelected())
            names.append(lstAddFields->item(row)->text());
    }
    m_field1 = names.value(0);
    m_field2 = names.value(1);
    // The first name is only saved and the second goes through optionChanged, so the pair
    // schedules a single rerun.
    saveChoice(QStringLiteral("UserSelectedField1"), m_field1);
    optionChanged(QStringLiteral("UserSelectedField2"), m_field2);
}

void frmReportViewer::sortDirectionClicked()
{
    // The icon follows the button's checked state, which SetGrouping reads as the sort direction.
    cmdSortBy->setIcon(imgListMain().icon(
        cmdSortBy->isChecked() ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    // Reruns at once, not through the timer.
    openReport(m_currentReport, m_addOn);
}

void frmReportViewer::periodChosen()
{
    QDate from = dtpFromDate->date(), to = dtpToDate->date();
    // Nothing changes before the first report is open, or when ReportPeriods gives no dates for
    // the chosen period.
    if (m_loading
        || !ReportPeriods::dates(cboReportPeriod->currentText(), Clock::today(), &from, &to))
        return;
    // These setDate calls are not under m_selecting, so each stores its date and schedules a
    // rerun.
    dtpFromDate->setDate(from);
    dtpToDate->setDate(to);
}

void frmReportViewer::addOnClicked()
{
    // Both a click and a double click open the selected add-on.
    if (!lstFiles->currentItem())
        return;
    openReport(lstFiles->currentItem()->text(), true);
    // The description is the report's comments, or empty when the report did not open.
    lblDescription->setText(m_report.isOpen() ? m_report.comments() : QString());
}

void frmReportViewer::runDesigner()
{
    const QString program = App().CrystalReportsPath();
    // Only an administrator with no designer path is offered the chance to set one; anyone else
    // with an empty path falls through to the error below.
    if (program.isEmpty() && App().UserSecurityLevel() == QStringLiteral("Administrator")) {
        if (ShowMessage(QStringLiteral("cmdRunReportGenerator_Click"), Module,
                MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(3450), 3450)
                == AnsYes
            && m_designerPathEditor)
            m_designerPathEditor(this);
        return;
    }
    QStringList arguments;
    // The selected add-on, as a .rpt file in the data path, is passed for the designer to open.
    if (lstFiles->currentItem())
        arguments.append(QDir(App().DataPath())
                             .filePath(lstFiles->currentItem()->text() + QStringLiteral(".rpt")));
    if (program.isEmpty() || !Ui().startProgram(program, arguments)) {
        ::ReportError(QStringLiteral("cmdRunReportGenerator_Click"), 0,
            QStringLiteral("The report designer could not be started: ") + program);
    }
}

void frmReportViewer::moreReports()
{
    // The address is built from three message texts joined end to end.
    Ui().shellOpen(GetMessage(9200) + GetMessage(9204) + GetMessage(9206));
}

void frmReportViewer::reportSourceError(const QString &text, long code)
{
    // For the message-8007 text, this report's stored fields are reset to the two defaults, which
    // loadAdditionalFields reads at the next open; m_field1 and m_field2 keep their values until
    // then. Other errors are shown only when their code is non-zero.
    if (text == GetMessage(8007)) {
        ShowMessage(
            QStringLiteral("CRViewer_Error"), Module, MsgOk | MsgNoLog, GetMessage(9081), 9081);
        App().SaveSetting(
            m_currentReport, QStringLiteral("UserSelectedField1"), QStringLiteral("Custodian"));
        App().SaveSetting(m_currentReport, QStringLiteral("UserSelectedField2"),
            QStringLiteral("Contract Agency"));
    } else if (code != 0) {
        ShowMessage(
            QStringLiteral("CRViewer_Error"), Module, MsgExclamation | MsgNoLog, text, code);
    }
}

// Running a report ------------------------------------------------------------------------

void frmReportViewer::openFirstReport()
{
    QString name = App().GetSetting(QStringLiteral("Startup"), QStringLiteral("LastReportRun"));
    bool numeric = false;
    // A numeric stored name, such as "3", is not taken as a report name; a numeric name, an empty
    // one or status mode all start the due list.
    name.toDouble(&numeric);
    if (name.isEmpty() || numeric || m_statusReport)
        name = QStringLiteral("Action Items Due");
    // Cleared before opening so that periodChosen and the field list respond from now on.
    m_loading = false;
    // A name counts as an add-on when it is not an intrinsic report and its .rpt file exists in
    // the data path.
    const bool addOn = !ReportCatalogue::isIntrinsic(name + QStringLiteral(".rpt"))
        && QFileInfo::exists(QDir(App().DataPath()).filePath(name + QStringLiteral(".rpt")));
    openReport(name, addOn);
}

QString frmReportViewer::reportPath() const
{
    // Add-ons are .rpt files in the data path named after the report; the catalogue locates the
    // built-ins.
    return m_addOn ? QDir(App().DataPath()).filePath(m_currentReport + QStringLiteral(".rpt"))
                   : ReportCatalogue::builtInPath(m_currentReport);
}

void frmReportViewer::openReport(const QString &name, bool addOn)
{
    // A pending rerun is stopped so that this open is not followed by a second one.
    m_rerun->stop();
    m_loading = false;
    PlaySound(QStringLiteral("Click"));
    // The previous name tells loadAdditionalFields whether the same report is being run again.
    const QString previous = m_currentReport;
    // An empty name opens the due list.
    m_currentReport = name.isEmpty() ? QStringLiteral("Action Items Due") : name;
    m_addOn = addOn;
    loadDates();
    const QString path = reportPath();
    // A missing file stops the run with a message; m_currentReport already names the new report,
    // so later option changes are stored under it.
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("OpenReport"), Module, MsgCritical,
            GetMessage(9060) + QLatin1Char(' ') + QDir::toNativeSeparators(path) + QLatin1Char('.'),
            9060);
        return;
    }
    loadAdditionalFields(previous == m_currentReport);
    try {
        // The steps run in this order because each reads what the one before it set: the sort list
        // needs the properties and fields, grouping needs the sort list, and ShowReport reads all
        // the widgets. A standard exception from any step is reported.
        if (!SetReportProps())
            return;
        LoadSortFields();
        SetGrouping();
        ShowReport();
    } catch (const std::exception &e) {
        ::ReportError(QStringLiteral("OpenReport"), e);
    }
}

void frmReportViewer::loadDates()
{
    const QDate today = Clock::today();
    QDate from = storedDate(App().GetSetting(m_currentReport, QStringLiteral("FromDate")));
    // A stored from-date that is missing or unreadable means today.
    if (!from.isValid())
        from = today;
    // The to-date defaults to today as ISO text, so the warning below appears only for a stored
    // value that cannot be read; the to-date then becomes a month after the from-date.
    const QString toText
        = App().GetSetting(m_currentReport, QStringLiteral("ToDate"), today.toString(Qt::ISODate));
    QDate to = storedDate(toText);
    if (!to.isValid()) {
        Ui().systemMessage(QStringLiteral("Not a date"), AppTitle());
        to = from.addMonths(1);
    }
    // The due list always starts today, whatever is stored.
    if (m_currentReport == QStringLiteral("Action Items Due"))
        from = today;
    // The activity report starts over all activity until the user picks dates of his own.
    const bool datesChosen
        = !App().GetSetting(m_currentReport, QStringLiteral("FromDate")).isEmpty();
    // Whether dates were chosen is judged by a stored FromDate, which the dateChanged handler
    // writes once a report is open.
    if (m_currentReport == QStringLiteral("Activity Report") && !datesChosen) {
        from = QDate(1901, 1, 1);
        to = today;
    }
    // Held during setDate so the dateChanged handlers neither save these dates nor schedule a
    // rerun.
    m_selecting = true;
    dtpFromDate->setDate(from);
    dtpToDate->setDate(to);
    m_selecting = false;
}

// Running the same report again keeps the entries the user selected (so that a third one is
// refused); another report starts from its own two.
void frmReportViewer::loadAdditionalFields(bool sameReport)
{
    const auto stored = [this](const QString &key, const QString &fallback) {
        const QString value = App().GetSetting(m_currentReport, key);
        return value.isEmpty() ? fallback : value;
    };
    // Empty stored names fall back to Custodian and Item Type.
    m_field1 = stored(QStringLiteral("UserSelectedField1"), QStringLiteral("Custodian"));
    m_field2 = stored(QStringLiteral("UserSelectedField2"), QStringLiteral("Item Type"));
    m_selecting = true;
    if (!sameReport)
        lstAddFields->clearSelection();
    // The stored two are selected on top of whatever selection remains; a name not in the list
    // selects nothing.
    for (const QString &field : { m_field1, m_field2 }) {
        for (QListWidgetItem *item : lstAddFields->findItems(field, Qt::MatchExactly))
            item->setSelected(true);
    }
    m_selecting = false;
}

void frmReportViewer::locateTables()
{
    m_report.setLocation(App().DataPathAndFileName());
    m_report.setPassword(QStringLiteral("\n") + Database::passwordFromConnect(App().dbPassWord()));
    m_report.verifyDatabase();
}

bool frmReportViewer::SetReportProps()
{
    m_report.open(reportPath());
    // The sort list reads the fields of the report's tables from the data file.
    locateTables();
    // Reset first so that, if parsing fails, the previous report's properties are not used.
    m_props = ReportProperties();
    try {
        m_props = ReportProperties::parse(m_report.propertiesText());
    } catch (const class ReportError &e) {
        // Only a missing-formula error is tolerated, with message 9115 and default properties; any
        // other report error goes to the caller.
        if (e.code() != ReportError::NoSuchFormula)
            throw;
        ShowMessage(QStringLiteral("SetReportProps"), Module, MsgOk, GetMessage(9115), 9115);
    }
    const auto setting = [this](const QString &key, const QString &fallback) {
        return App().GetSetting(m_currentReport, key, fallback);
    };
    m_selecting = true;
    // A stored title wins over the report's own, but the window title always shows the report's
    // own title.
    txtReportTitle->setText(setting(QStringLiteral("ReportTitle"), m_report.title()));
    setWindowTitle(QStringLiteral("Reports - ") + m_report.title());
    chkOneGroupPerPage->setChecked(
        setting(QStringLiteral("OneGroupPerPage"), QStringLiteral("1")) == QStringLiteral("1"));
    // The group list is rebuilt for each report: first the no-grouping entry, then the fields of
    // the table the properties name, if the database has that table.
    lstGroupBy->clear();
    lstGroupBy->addItem(ReportFormulas::dontGroup());
    const QString table = m_props.text(QStringLiteral("AddFieldsTableName"));
    if (m_db && !table.isEmpty() && m_db->hasTable(table)) {
        for (const FieldDef &field : m_db->tableDef(table).fields())
            lstGroupBy->addItem(field.name);
    }
    const QStringList groupKeys = { QString(), QString(), QStringLiteral("ReportDates"),
        QStringLiteral("ItemTypeSelecting"), QStringLiteral("Grouping"),
        QStringLiteral("AddFieldsVisible") };
    // Group 0 (reports) is left as it is. For the others, the key in the same position decides.
    // Index 1 has no key, so the add-on group opens only for add-on reports; group 4, for example,
    // expands when the Grouping flag is set.
    for (int i = 1; i < m_groups.size(); ++i)
        m_groups.at(i)->setExpanded(i < groupKeys.size() && !groupKeys.at(i).isEmpty()
                ? m_props.flag(groupKeys.at(i))
                : m_addOn);
    chkShowPastDue->setVisible(m_props.flag(QStringLiteral("ShowPastDue")));
    chkSummary->setVisible(m_props.flag(QStringLiteral("SummaryOnly")));
    cmdSortBy->setVisible(m_props.flag(QStringLiteral("SortByVisible")));
    cboSortBy->setVisible(m_props.flag(QStringLiteral("SortByVisible")));
    cboReportPeriod->setVisible(m_props.flag(QStringLiteral("ReportPeriodVisible")));
    lblReportPeriod->setVisible(m_props.flag(QStringLiteral("ReportPeriodVisible")));
    dtpFromDate->setVisible(m_props.flag(QStringLiteral("FromDateVisible")));
    dtpToDate->setVisible(m_props.flag(QStringLiteral("ToDateVisible")));
    lblBetween->setText(m_props.text(QStringLiteral("BetweenDatePickers")));
    // When nothing is stored, past due defaults to on and summary to off.
    chkShowPastDue->setChecked(
        setting(QStringLiteral("IncludePastDue"), QStringLiteral("1")) == QStringLiteral("1"));
    chkSummary->setChecked(
        setting(QStringLiteral("SummaryOnly"), QStringLiteral("0")) == QStringLiteral("1"));
    // A stored group field or item type missing from its list leaves no current item, so an empty
    // text is passed on.
    selectText(lstGroupBy, setting(QStringLiteral("GroupByField"), QStringLiteral("Location")));
    selectText(lstItemType, setting(QStringLiteral("ItemType"), QStringLiteral("All")));
    m_selecting = false;
    return true;
}

void frmReportViewer::LoadSortFields()
{
    m_sortFields = ReportSortFields::load(m_report, m_props, m_field1, m_field2);
    m_selecting = true;
    cboSortBy->clear();
    for (const ReportSortField &entry : m_sortFields)
        cboSortBy->addItem(entry.field);
    // The stored index is clamped into the list: with three sort fields a stored 7 becomes 2, and
    // a single field always uses index 0.
    const int stored
        = App().GetSetting(m_currentReport, QStringLiteral("SortBy"), QStringLiteral("0")).toInt();
    cboSortBy->setCurrentIndex(
        m_sortFields.size() == 1 ? 0 : qBound(0, stored, int(m_sortFields.size()) - 1));
    m_selecting = false;
}

void frmReportViewer::SetGrouping()
{
    GroupingChoice choice;
    const int index = cboSortBy->currentIndex();
    // No sort field is set when nothing is selected in the combo box.
    if (index >= 0 && index < m_sortFields.size())
        choice.sortField = m_sortFields.at(index).engineField();
    choice.direction
        = cmdSortBy->isChecked() ? Report::Direction::Descending : Report::Direction::Ascending;
    choice.groupBy = chosenText(lstGroupBy);
    choice.oneGroupPerPage = chkOneGroupPerPage->isChecked();
    choice.summary = chkSummary->isChecked();
    ReportGrouping::apply(m_report, m_currentReport, m_props, choice);
}

bool frmReportViewer::checkShowChoices()
{
    // A third additional field stops the run with message 9029.
    if (lstAddFields->selectedItems().size() > 2) {
        ShowMessage(QStringLiteral("ShowReport"), Module, MsgOk | MsgNoLog, GetMessage(9029), 9029);
        return false;
    }
    // In status mode the first run of the due list turns past due on and takes the to-date from
    // the tag, once only; m_selecting keeps these values out of the user's saved choices.
    if (m_currentReport == QStringLiteral("Action Items Due") && m_statusReport) {
        // The unattended run's own choices: the user's saved ones stay as they are.
        m_statusReport = false;
        m_selecting = true;
        chkShowPastDue->setChecked(true);
        dtpToDate->setDate(QDate::fromString(m_tag, Qt::ISODate));
        m_selecting = false;
    }
    const bool datedList = m_currentReport == QStringLiteral("Action Notices")
        || m_currentReport == QStringLiteral("Activity Report");
    // For the two dated lists, a to-date before the from-date is reported and moved to 30 days
    // after the from-date. This change is not under m_selecting, so it is stored and schedules
    // another run.
    if (datedList && dtpToDate->date() < dtpFromDate->date()) {
        ShowMessage(QStringLiteral("ShowReport"), Module, MsgOk | MsgNoLog,
            ShortDateText(dtpToDate->date()) + QLatin1Char(' ') + GetMessage(9079), 9079);
        dtpToDate->setDate(dtpFromDate->date().addDays(30));
    }
    return true;
}

ReportChoices frmReportViewer::currentChoices() const
{
    ReportChoices c;
    c.itemType = chosenText(lstItemType);
    c.showPastDue = chkShowPastDue->isChecked();
    c.summary = chkSummary->isChecked();
    c.groupBy = chosenText(lstGroupBy);
    c.field1 = m_field1;
    c.field2 = m_field2;
    c.title = txtReportTitle->text();
    c.from = dtpFromDate->date();
    c.to = dtpToDate->date();
    return c;
}

void frmReportViewer::setFormulaFields(const ReportChoices &choices)
{
    const QString company = App().CompanyName();
    for (const QString &field : m_report.formulaFieldNames()) {
        // A formula field that gets no value from ReportFormulas keeps the report's own text.
        const auto value
            = ReportFormulas::formulaFieldValue(field, choices, Clock::today(), company);
        if (value)
            m_report.setFormulaText(field, *value);
        // The group tree is shown only for reports with a {@GroupFieldName} formula, and then only
        // when grouping is chosen.
        if (field.compare(QStringLiteral("{@GroupFieldName}"), Qt::CaseInsensitive) == 0)
            m_viewer->setGroupTreeShown(choices.groupBy != ReportFormulas::dontGroup());
    }
}

void frmReportViewer::ShowReport()
{
    PlaySound(QStringLiteral("Click"));
    m_selecting = true;
    // The truncate box is read from settings under m_selecting, so setting it neither saves nor
    // reruns.
    chkTruncate->setChecked(
        App().GetSetting(m_currentReport, QStringLiteral("TruncateFields"), QStringLiteral("0"))
        == QStringLiteral("1"));
    m_selecting = false;
    if (!checkShowChoices())
        return;
    if (chkTruncate->isChecked())
        m_report.turnOffCanGrow();
    locateTables();
    const ReportChoices choices = currentChoices();
    // Add-on reports keep their own selection formula; only built-ins get one built from the
    // choices.
    if (!m_addOn)
        m_report.setSelectionFormula(
            ReportFormulas::selectionFormula(m_currentReport, choices, Clock::today()));
    setFormulaFields(choices);
    m_viewer->setReportSource(&m_report);
    m_viewer->viewReport();
    // Zoom falls back to level 1 here, where the labels window uses 2.
    m_viewer->zoom(
        App()
            .GetSetting(m_currentReport, QStringLiteral("ZoomLevel"), QStringLiteral("1"))
            .toInt());
    // Only a run that reaches the viewer is remembered for openFirstReport.
    App().SaveSetting(QStringLiteral("Startup"), QStringLiteral("LastReportRun"), m_currentReport);
}

// Window ----------------------------------------------------------------------------------

void frmReportViewer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The saved position is applied once, on the first showing.
    if (!m_positioned) {
        m_positioned = true;
        FormPosition(QStringLiteral("Load"), this);
    }
}

void frmReportViewer::closeEvent(QCloseEvent *event)
{
    FormPosition(QStringLiteral("Unload"), this);
    event->accept();
    // Hidden rather than destroyed; in status mode closing also quits the application.
    hide();
    if (m_quitOnClose)
        QCoreApplication::quit();
}
