/*
 * The main window that frames the program. load() runs the start-up checks, then builds the status
 * bar, command bars, the four stacked pages, the navigation row and the lower bar, opens the items
 * in "Item No" order, restores the last view and shows the window. The pages, the navigation row
 * and the lower bar report back through signals or callbacks. The window then moves the shared
 * PrimaryItems cursor and calls DisplayCurrentRecord, which refreshes every part from the current
 * item. m_loading holds that refresh off until the first show event, and m_unloading holds it off
 * once closing starts.
 */
#include "frmCalidora.h"

#include "Appearance.h"
#include "AuditError.h"
#include "AuditedChange.h"
#include "CommandBars.h"
#include "CommandTable.h"
#include "DataFileCommands.h"
#include "Database.h"
#include "DbError.h"
#include "DueDates.h"
#include "Helpers.h"
#include "HistoryPage.h"
#include "ImageList.h"
#include "ItemDeletion.h"
#include "ItemFormPage.h"
#include "ItemLinksPanel.h"
#include "ItemsGridPage.h"
#include "LoginThrottle.h"
#include "LowerBar.h"
#include "MainCommands.h"
#include "MainStatusBar.h"
#include "MenuStates.h"
#include "Messages.h"
#include "NavigationRow.h"
#include "OptionsPages.h"
#include "PrimaryItems.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "SecurityApply.h"
#include "StartupChecks.h"
#include "StatusLine.h"
#include "SuperFindPage.h"
#include "SystemBeep.h"
#include "UiServices.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "cApp.h"
#include "frmFindForm.h"
#include "frmOptions.h"
#include "frmWizard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// currentView and ViewPage turn a view key into a stack index by its position in this list, so the
// list's order has to match the order in which buildPages adds the form, grid, history and super
// find pages.
const QStringList &kViewKeys = CommandTable::viewKeys();
// The order the items open in at load. The sort box is set back to it after being filled.
const QString kItemNo = QStringLiteral("Item No");
} // namespace

// Only stores the database and sets the window basics. The items, pages and bars stay null until
// load() builds them.
frmCalidora::frmCalidora(Database *database, QWidget *parent)
    : QMainWindow(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("frmCalidora"));
    setWindowIcon(imgListMain().icon(QStringLiteral("CALIDORA")));
    resize(1220, 760);
}

frmCalidora::~frmCalidora() = default;

void frmCalidora::load()
{
    ProcGuard guard(QStringLiteral("Form_Load"), objectName());
    App().setOpenedFromMainForm(false);
    if (App().UseSounds())
        PlaySound(QStringLiteral("Open"));
    // Keeps DisplayCurrentRecord a no-op through the set-up below, including the ViewPage call
    // inside RestoreLastView. Only showEvent clears it.
    m_loading = true;
    // A check that stops loading has already closed the window, so nothing is built and show() is
    // never reached.
    if (!startupChecks())
        return;
    // Must come before FormSetup, because buildPages hands *m_items to the form and grid pages.
    m_items = std::make_unique<PrimaryItems>(*m_database);
    FormSetup();
    // A failure in any of these steps is reported, and the window is still shown.
    try {
        m_form->LoadLookUps();
        m_items->open(kItemNo);
        // Filled after the items open, with the box's signals blocked, so filling it does not
        // reopen the items.
        fillSortBox();
        RestoreLastView();
        m_cboSortBy->setCurrentText(kItemNo);
        // Index 3 is "last", so the window starts on the last item in item-number order. With no
        // items the cursor is left alone.
        if (m_items->count() > 0)
            m_items->move(3);
        m_superFind->groupBy(QStringLiteral("Custodian"));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("Form_Load"), error);
    }
    // The first show event restores the saved position and does the first real
    // DisplayCurrentRecord.
    show();
}

// Returns false only when a data-file notice stops loading. Data-path notices are shown but never
// stop it. On a stopping notice, a Yes answer runs File_Open, with a callback that closes the open
// database, before the window closes.
bool frmCalidora::startupChecks()
{
    const QString procedure = QStringLiteral("Form_Load");
    StartupChecks checks(App());
    if (const auto notice = checks.checkDataPath())
        ShowMessage(procedure, objectName(), notice->style, notice->text, notice->id);
    if (checks.companyNameMissing())
        checks.setCompanyName(Ui().inputBox(GetMessage(3518), GetMessage(3519), QString()));
    if (const auto notice = checks.checkDataFile()) {
        const int answer
            = ShowMessage(procedure, objectName(), notice->style, notice->text, notice->id);
        if (notice->stopsLoad) {
            if (answer == AnsYes)
                DataFileCommands([this] { closeDatabase(); }).File_Open();
            close();
            return false;
        }
    }
    // First use opens a help topic and loading goes on.
    if (checks.firstUse())
        ShowHelp(154);
    return true;
}

// The order matters. The pages must exist before applySecurity, because it ends in applyEditState,
// which uses the form, links, history and grid pages. MainCommands is built with the finished
// window.
void frmCalidora::FormSetup()
{
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    m_status->startClock();
    BuildCommandBars();
    buildPages();
    m_commands = std::make_unique<MainCommands>(*this, m_database);
    SetAppearance(this);
    applySecurity();
    ClearToolTips(this);
    setMainTitle();
}

void frmCalidora::BuildCommandBars()
{
    // Every menu entry and tool button is routed through CmdBar_ButtonClick with its command key.
    const CommandBars bars(this, [this](const QString &key) { CmdBar_ButtonClick(key); });
    m_actions = bars.actions();
    m_cboSortBy = bars.sortBox();
    // Only a choice the user makes in the box reopens the items. Setting the text from code does
    // not emit activated.
    connect(m_cboSortBy, &QComboBox::activated, this, [this] { FillPrimaryRS(); });
}

void frmCalidora::buildPages()
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("CmdBarPages"));
    // Uses *m_items, so load() must have created the items first.
    m_form = new ItemFormPage(*m_database, *m_items, m_pages);
    m_form->setObjectName(QStringLiteral("CmdBarPage0"));
    connect(m_form, &ItemFormPage::displayRequested, this, &frmCalidora::DisplayCurrentRecord);
    connect(m_form, &ItemFormPage::editStateChanged, this, &frmCalidora::applyEditState);
    // The links panel sits inside the form page's links area, so it is visible only on the form
    // page.
    m_links = new ItemLinksPanel(*m_database, m_form->linksArea());
    m_form->linksArea()->layout()->addWidget(m_links);
    m_grid = new ItemsGridPage(*m_database, *m_items, m_pages);
    // Selections made while the grid is filling itself are ignored, so a refill does not move the
    // current item.
    connect(m_grid, &ItemsGridPage::itemSelected, this, [this](long itemNo) {
        if (!m_grid->isFilling())
            showItem(itemNo);
    });
    connect(m_grid, &ItemsGridPage::sortCompleted, this, &frmCalidora::gridSorted);
    connect(m_grid, &ItemsGridPage::itemEdited, this, &frmCalidora::showItem);
    // Pages are added in the order of kViewKeys: form 0, grid 1, history 2, super find 3.
    m_pages->addWidget(m_form);
    m_pages->addWidget(m_grid);
    m_pages->addWidget(buildHistoryPage());
    m_superFind = new SuperFindPage(*m_database, m_pages);
    m_superFind->setObjectName(QStringLiteral("CmdBarPage3"));
    connect(m_superFind, &SuperFindPage::itemClicked, this, &frmCalidora::showItem);
    m_pages->addWidget(m_superFind);

    m_nav = new NavigationRow(this);
    connect(m_nav, &NavigationRow::moveClicked, this, &frmCalidora::cmdMove_Click);
    connect(m_nav, &NavigationRow::sliderMoved, this, &frmCalidora::Slider1_Scroll);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Stretch 1 gives the pages all the spare height. The lower bar and the navigation row keep
    // their natural size.
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildLowerBar());
    layout->addWidget(m_nav);
    setCentralWidget(central);
}

// The History page: the item's number and description over its history.
QWidget *frmCalidora::buildHistoryPage()
{
    // Created under m_pages but then placed in historyPage's layout, which becomes its parent. Any
    // change to the history redraws the whole current record.
    m_history = new HistoryPage(*m_database, m_pages);
    connect(m_history, &HistoryPage::historyChanged, this, [this] { DisplayCurrentRecord(); });
    auto *historyPage = new QWidget(m_pages);
    auto *historyLayout = new QVBoxLayout(historyPage);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    m_lblItemNumber = new QLabel(historyPage);
    m_lblItemNumber->setObjectName(QStringLiteral("lblItemNumber"));
    QFont header = m_lblItemNumber->font();
    header.setBold(true);
    // The heading is 15% larger than the label's font, so 10 pt becomes 11.5 pt.
    header.setPointSizeF(header.pointSizeF() * 1.15);
    m_lblItemNumber->setFont(header);
    m_lblItemNumber->setContentsMargins(8, 6, 8, 2);
    historyLayout->addWidget(m_lblItemNumber);
    historyLayout->addWidget(m_history, 1);
    return historyPage;
}

LowerBar *frmCalidora::buildLowerBar()
{
    // Each lower-bar button name is bound to its handler. cmdGoto goes through command dispatch
    // with "EDIT_GOTO", so it takes the same path as the menu entry.
    m_lowerBar = new LowerBar(
        {
            { QStringLiteral("cmdGoto"),
                [this] { CmdBar_ButtonClick(QStringLiteral("EDIT_GOTO")); } },
            { QStringLiteral("cmdDelete"), [this] { cmdDelete_Click(); } },
            { QStringLiteral("cmdAdd"), [this] { cmdAdd_Click(); } },
            { QStringLiteral("cmdUpdate"), [this] { cmdUpDate_Click(); } },
            { QStringLiteral("cmdEdit"), [this] { cmdEdit_Click(); } },
            { QStringLiteral("cmdExit"), [this] { cmdExit_Click(); } },
        },
        this);
    return m_lowerBar;
}

QPushButton *frmCalidora::lowerButton(const QString &name) const
{
    // Null until buildLowerBar has run.
    return m_lowerBar ? m_lowerBar->button(name) : nullptr;
}

frmFindForm *frmCalidora::findWindow() const
{
    return m_commands ? m_commands->findWindow() : nullptr;
}

// When no throttle was given, the window makes its own once and keeps it. Failed override tries
// then count across every opening of the options.
void frmCalidora::openOptions(QWidget *owner, int page)
{
    if (!m_overrideThrottle) {
        m_ownThrottle = std::make_unique<LoginThrottle>();
        m_overrideThrottle = m_ownThrottle.get();
    }
    const frmOptions::Outcome outcome
        = frmOptions::run(*m_database, *m_overrideThrottle, owner, page);
    // A restart closes the main window. When the options were opened from another window, that
    // window closes now and the main window closes on the next turn of the event loop.
    if (outcome.restart) {
        // Opened from another window (the report viewer): that one closes first.
        if (owner != this) {
            owner->close();
            QTimer::singleShot(0, this, [this] { close(); });
        } else {
            close();
        }
        return;
    }
    // Reopening and saving are independent outcomes, so both can run after one visit.
    if (outcome.reopened)
        reopenItems();
    // The appearance, the grids and the tool tips followed the stored settings already.
    if (outcome.saved)
        applyOptions();
}

// What the main window shows of the settings beyond its appearance: the company in the title,
// the commands the security level and the options open, and the item shown again (the next
// due date's format and colour).
void frmCalidora::applyOptions()
{
    setMainTitle();
    // Command security is applied first, then the menus follow the new enabled states of the
    // actions.
    ApplyCommandSecurity(securityTarget());
    MenuStates::follow(menuBar(), m_actions);
    // Only the form page shows the due-date format and colour, so the other pages are not redrawn.
    if (m_pages && m_pages->currentIndex() == 0)
        DisplayCurrentRecord();
}

void frmCalidora::setMainTitle()
{
    // The title reads as the company name, " - ", the program title, a space, then message 700.
    setWindowTitle(App().CompanyName() + QStringLiteral(" - ") + AppTitle() + QLatin1Char(' ')
        + GetMessage(700));
}

void frmCalidora::CmdBar_ButtonClick(const QString &key)
{
    ProcGuard guard(QStringLiteral("CmdBar_ButtonClick"), objectName());
    PlaySound(QStringLiteral("Click"));
    // A key that MainCommands does not run, or any key before MainCommands exists, gets the notice
    // only when it has an action. Other keys do nothing.
    if (!(m_commands && m_commands->run(key)) && m_actions.contains(key))
        notAvailable(key);
}

void frmCalidora::notAvailable(const QString &key)
{
    // Strips accelerator markers from the caption, so "&Edit Fields" becomes "Edit Fields".
    const QString caption
        = QString(CommandTable::command(key)->caption).remove(QLatin1Char('&')).trimmed();
    ShowMessage(QStringLiteral("CmdBar_ButtonClick"), objectName(), MsgInformation | MsgNoLog,
        QStringLiteral("\"%1\" is not available yet in this version of Calidora.").arg(caption), 0,
        -1);
}

QString frmCalidora::currentView() const
{
    // Before the pages exist this gives the key at index 0, the form view.
    return kViewKeys.value(m_pages ? m_pages->currentIndex() : 0);
}

void frmCalidora::ViewPage(const QString &viewKey)
{
    ProcGuard guard(QStringLiteral("ViewPage"), objectName());
    // Keys not in the view list are ignored.
    const int index = kViewKeys.indexOf(viewKey);
    if (index < 0)
        return;
    m_form->ensureEditMode();
    if (index == 0) {
        DisplayCurrentRecord();
    } else if (index == 1) {
        // Pending form edits are saved before the grid reloads, so the grid shows them. A failed
        // grid load is reported, but the page still switches.
        if (m_form->recordChanged())
            m_form->cmdUpDate_Click();
        try {
            m_grid->GetItems();
        } catch (const std::exception &error) {
            ReportError(QStringLiteral("GetItems"), error);
        }
    }
    m_pages->setCurrentIndex(index);
    // The checked view action is what closeEvent stores as the last view.
    m_actions[viewKey]->setChecked(true);
}

void frmCalidora::RestoreLastView()
{
    const QString key = App().GetSetting(
        QStringLiteral("Startup"), QStringLiteral("LastView"), QStringLiteral("VIEW_FORM_VIEW"));
    // A stored key that is no longer a view key falls back to the form view.
    ViewPage(kViewKeys.contains(key) ? key : QStringLiteral("VIEW_FORM_VIEW"));
}

MainWindowSecurity frmCalidora::securityTarget()
{
    MainWindowSecurity target;
    target.mainWindow = this;
    // Keys without an action are skipped, so security lists may name commands the bars do not
    // have.
    target.setCommandEnabled = [this](const QString &key, bool enabled) {
        if (QAction *action = m_actions.value(key))
            action->setEnabled(enabled);
    };
    return target;
}

void frmCalidora::applySecurity()
{
    ApplySecurityLevel(securityTarget());
    MenuStates::follow(menuBar(), m_actions);
    // The sort box stays usable at every security level.
    if (m_cboSortBy)
        m_cboSortBy->setEnabled(true);
    // The pages lock and unlock their own boxes and grids with the Edit button.
    applyEditState(m_form->isUnlocked());
}

void frmCalidora::StatusBarUpDate()
{
    // The past-due count is updated before the panels are written, and only when a database is
    // set.
    if (m_database)
        m_pastDue.update(*m_database);
    m_status->setPanel(
        QStringLiteral("DIR"), StatusLine::dataFilePanel(App().DataPathAndFileName()));
    const long count = App().PastDueCount();
    // The panel's text and picture both come from the same count.
    m_status->setPanel(QStringLiteral("PASTDUE"), StatusLine::pastDuePanel(count),
        StatusLine::pastDuePicture(count));
    m_status->setPanel(QStringLiteral("USER"), StatusLine::userPanel(App().UserFullName()),
        QStringLiteral("USER"));
}

void frmCalidora::cmdExit_Click()
{
    PlaySound(QStringLiteral("Click"));
    // The data is backed up before the window closes. The callback lets the backup close the open
    // database.
    DataFileCommands commands([this] { closeDatabase(); });
    commands.BackupData();
    close();
}

void frmCalidora::closeDatabase()
{
    if (m_database)
        m_database->close();
}

void frmCalidora::closeEvent(QCloseEvent *event)
{
    // Stops DisplayCurrentRecord from refreshing pages while the window tears down.
    m_unloading = true;
    FormPosition(QStringLiteral("Unload"), this);
    // Stores the first checked view key. The close is always accepted here.
    for (const QString &key : kViewKeys) {
        if (m_actions.value(key) && m_actions[key]->isChecked()) {
            App().SaveSetting(QStringLiteral("StartUp"), QStringLiteral("LastView"), key);
            break;
        }
    }
    event->accept();
}

void frmCalidora::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as a restore after minimising, only run the base handling.
    if (!m_loading)
        return;
    // First activation: the saved position, then the current item.
    FormPosition(QStringLiteral("Load"), this);
    m_loading = false;
    DisplayCurrentRecord();
}

long frmCalidora::currentItem() const
{
    return m_items ? m_items->itemNo() : 0;
}

QVariantMap frmCalidora::currentFields() const
{
    QVariantMap fields;
    // An empty map is returned when there is no current row. DisplayCurrentRecord uses that to
    // skip reading dates.
    if (!m_items || !m_items->hasCurrent())
        return fields;
    const Recordset &rs = *m_items->rs();
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields.insert(rs.fieldDef(i).name, rs.value(i));
    return fields;
}

void frmCalidora::DisplayCurrentRecord()
{
    // Loading, closing, or no items yet: nothing to show.
    if (m_loading || m_unloading || !m_items)
        return;
    ProcGuard guard(QStringLiteral("DisplayCurrentRecord"), objectName());
    const WaitCursor hourglass;
    try {
        const QVariantMap fields = currentFields();
        const long itemNo = currentItem();
        // Remembered so reopenItems can find this item again after the recordset is reopened.
        App().setItemNo(itemNo);
        const QString status = fields.value(QStringLiteral("Status")).toString();
        if (m_items->count() > 0) {
            writeStatusLine(m_cboSortBy->currentText());
            m_lblItemNumber->setText(StatusLine::itemHeading(
                itemNo, fields.value(QStringLiteral("Description")).toString()));
            // With exactly one item the slider position is left as it was. With none, the status
            // line and heading are cleared.
            if (m_items->count() > 1)
                m_nav->setRecordPosition(m_items->count(), m_items->position());
        } else {
            m_nav->setStatusText(QString());
            m_lblItemNumber->clear();
        }
        m_form->showCurrentRecord();
        // The dates first: an active item without an open row gets one, and the history shows it.
        ItemDates dates;
        if (!fields.isEmpty()) {
            // The adjustment flag that readDates sets is not used here.
            bool adjust = false;
            dates = m_form->readDates(
                itemNo, status, fields.value(QStringLiteral("Action Interval")).toString(), adjust);
        }
        // While the grid is filling, the history and the grid's selection are left alone, so a
        // refill does not loop back through itemSelected.
        if (!m_grid->isFilling()) {
            m_history->GetHistory(itemNo, status);
            if (m_pages->currentWidget() == m_grid)
                m_grid->followItem(itemNo);
        }
        m_form->showDates(dates);
        m_links->GetLinks(itemNo);
        const bool memo = !fields.value(QStringLiteral("Memo")).toString().isEmpty();
        // The memo command shows the "MEMO!" picture when the item's Memo field has text, and
        // "MEMO" otherwise.
        m_actions[QStringLiteral("EDIT_MEMO")]->setIcon(
            imgListMain().icon(memo ? QStringLiteral("MEMO!") : QStringLiteral("MEMO")));
        StatusBarUpDate();
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("DisplayCurrentRecord"), error);
    }
}

QString frmCalidora::statusLine(const QString &sortText) const
{
    // Counts as unlocked only when the form page exists and is unlocked. With no items the count
    // is 0.
    return StatusLine::navigation(
        m_form && m_form->isUnlocked(), currentItem(), m_items ? m_items->count() : 0, sortText);
}

void frmCalidora::writeStatusLine(const QString &sortText)
{
    m_nav->setStatusText(statusLine(sortText));
}

void frmCalidora::fillSortBox()
{
    // The box offers the names that m_form->GetUDFieldNames returns. Blocking signals keeps
    // clear() and addItems from triggering a reopen.
    const QStringList columns = m_form->GetUDFieldNames();
    const QSignalBlocker blocker(m_cboSortBy);
    m_cboSortBy->clear();
    m_cboSortBy->addItems(columns);
}

void frmCalidora::FillPrimaryRS()
{
    ProcGuard guard(QStringLiteral("FillPrimaryRS"), objectName());
    const QString field = m_cboSortBy->currentText();
    try {
        // open() returns false for text that is not a column of the item table. The box is then
        // set back to the order in use, and nothing is redrawn.
        if (!m_items->open(field)) {
            // Only a column of the item table can order the items.
            ShowMessage(QStringLiteral("FillPrimaryRS"), objectName(), MsgExclamation | MsgNoLog,
                QStringLiteral("\"%1\" is not a field of the item table.").arg(field), 0, -1);
            m_cboSortBy->setCurrentText(m_items->sortField());
            return;
        }
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("FillPrimaryRS"), error);
        return;
    }
    DisplayCurrentRecord();
}

void frmCalidora::reopenItems()
{
    ProcGuard guard(QStringLiteral("FillPrimaryRS"), objectName());
    // The item shown last: the old recordset may be unusable (its database was closed).
    const long current = App().ItemNo();
    try {
        m_items->open(m_items->sortField());
        if (current > 0)
            m_items->findItem(current);
        // The grid reloads only when it is the page shown. The record is redisplayed even after an
        // error.
        if (currentView() == QLatin1String("VIEW_TABULAR"))
            m_grid->GetItems();
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("FillPrimaryRS"), error);
    }
    DisplayCurrentRecord();
}

void frmCalidora::cmdMove_Click(int index)
{
    ProcGuard guard(QStringLiteral("cmdMove_Click"), objectName());
    // Only indexes 0 to 3 are valid: first, next, previous, last.
    if (!m_items || index < 0 || index > 3)
        return;
    PlaySound(QStringLiteral("Click"));
    try {
        // Looked-up values are passed to the tables, and an unlocked form is saved, before the
        // cursor moves, so edits are not lost.
        m_form->passLookupsToTables();
        if (m_form->isUnlocked())
            m_form->cmdUpDate_Click();
        // A move that cannot happen only beeps, and the record is still redisplayed.
        if (!m_items->move(index))
            Beep();
    } catch (const DbError &error) {
        // These engine error numbers end the move silently, with no redisplay. Other errors are
        // reported, also with no redisplay.
        static const QList<long> quiet = { 524, 3021, 3201, 3426 };
        if (quiet.contains(error.number()))
            return;
        ReportError(QStringLiteral("cmdMove_Click"), error);
        return;
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("cmdMove_Click"), error);
        return;
    }
    DisplayCurrentRecord();
}

void frmCalidora::Slider1_Scroll(long position)
{
    // With no items, only the redisplay runs.
    if (m_items && m_items->count() > 0)
        m_items->moveToPosition(position);
    DisplayCurrentRecord();
}

void frmCalidora::cmdGoTo_Click()
{
    ProcGuard guard(QStringLiteral("cmdGoTo_Click"), objectName());
    const auto answer = Ui().inputBox(GetMessage(3545), GetMessage(3546), QString());
    // A cancelled or blank answer ends the command.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString text = answer->trimmed();
    // Text that fails IsPosIntOK's check against 2147483647 and 1 ends the command.
    if (!IsPosIntOK(text, 2147483647L, 1))
        return;
    // The bookmark is taken before the search, so a miss goes back to the item shown. For example,
    // "42" not found gives "42 " plus message 9091, and the cursor is restored.
    const QVariant bookmark = m_items->bookmark();
    if (!m_items->findItem(text.toLong())) {
        ShowMessage(QStringLiteral("cmdGoTo_Click"), objectName(), MsgExclamation | MsgNoLog,
            text + QLatin1Char(' ') + GetMessage(9091), 9091);
        m_items->setBookmark(bookmark);
    }
    DisplayCurrentRecord();
}

void frmCalidora::showItem(long itemNo)
{
    // An item that cannot be found leaves both the cursor and the screen unchanged.
    if (m_items && m_items->findItem(itemNo))
        DisplayCurrentRecord();
}

void frmCalidora::cmdDelete_Click()
{
    const QString procedure = QStringLiteral("cmdDelete_Click");
    ProcGuard guard(procedure, objectName());
    PlaySound(QStringLiteral("Delete"));
    // On the History page, Delete removes the current history row of the current item instead of
    // the item, and ends without a redisplay here.
    if (currentView() == QLatin1String("VIEW_HISTORY")) {
        m_history->DeleteCurrentRow(currentItem());
        return;
    }
    if (!m_items->hasCurrent()) {
        ShowMessage(procedure, objectName(), MsgOk | MsgNoLog, GetMessage(9095), 9095);
        return;
    }
    // The question ends with the item number, for example message 3505, " 17?".
    const int answer = ShowMessage(procedure, objectName(), MsgQuestion | MsgYesNo | MsgNoLog,
        GetMessage(3505) + QLatin1Char(' ') + QString::number(currentItem()) + QLatin1Char('?'),
        3505);
    if (answer != AnsYes)
        return;
    try {
        QString engineText;
        switch (ItemDeletion::deleteCurrent(*m_database, *m_items, &engineText)) {
        case ItemDeletion::Result::HasLinks:
            ShowMessage(procedure, objectName(), MsgExclamation | MsgNoLog,
                GetMessage(9134) + QLatin1Char(' ') + engineText, 9134);
            break;
        case ItemDeletion::Result::NoItems:
            ShowMessage(procedure, objectName(), MsgOk | MsgNoLog, GetMessage(9095), 9095);
            break;
        case ItemDeletion::Result::Deleted:
            break;
        }
    } catch (const AuditError &error) {
        PresentError(AuditedChange::describe(procedure, error));
        ShowMessage(procedure, objectName(), MsgCritical | MsgNoLog, GetMessage(9096), 9096);
    } catch (const std::exception &error) {
        ReportError(procedure, error);
    }
    // Runs after every confirmed attempt, so the next current item is shown.
    DisplayCurrentRecord();
}

void frmCalidora::cmdEdit_Click()
{
    PlaySound(QStringLiteral("Click"));
    // With no items there is nothing to unlock, so a message is shown instead.
    if (!m_items || m_items->count() == 0) {
        ShowMessage(QStringLiteral("cmdEdit_Click"), objectName(), MsgExclamation | MsgNoLog,
            GetMessage(9097), 9097);
        return;
    }
    m_form->Edit_UnLock();
}

void frmCalidora::cmdUpDate_Click()
{
    m_form->cmdUpDate_Click();
}

void frmCalidora::applyEditState(bool unlocked)
{
    // The picture shows what the next click will do: "DONTEDIT" while unlocked, "EDIT" while
    // locked.
    const QString picture = unlocked ? QStringLiteral("DONTEDIT") : QStringLiteral("EDIT");
    if (QPushButton *edit = lowerButton(QStringLiteral("cmdEdit"))) {
        edit->setText(m_form->editCaption());
        SetButtonPicture(picture, edit);
    }
    if (QAction *command = m_actions.value(QStringLiteral("EDIT_UNLOCK"))) {
        command->setText(unlocked ? QStringLiteral("&Lock Fields && Grid")
                                  : QStringLiteral("&Edit Fields && Grid"));
        command->setIcon(imgListMain().icon(picture));
    }
    // Every part follows the same state. Links are unlocked, and history and grid are locked
    // exactly when the form is not unlocked.
    m_form->applyLockState();
    m_links->setUnlocked(unlocked);
    m_history->setLocked(!unlocked);
    m_grid->setLocked(!unlocked);
    // Skipped while loading and when there are no items, since no status line is shown then.
    if (m_items && m_items->count() > 0 && !m_loading)
        writeStatusLine(m_cboSortBy->currentText());
}

void frmCalidora::gridSorted(const QString &heading)
{
    // After a grid sort, the status line names the grid's heading instead of the sort box text.
    writeStatusLine(heading);
}

void frmCalidora::cmdAdd_Click()
{
    PlaySound(QStringLiteral("Add"));
    const long added = frmWizard::AddItem(*m_database, this,
        { m_actions.value(QStringLiteral("EDIT_ADD_NEW_ITEM")),
            lowerButton(QStringLiteral("cmdAdd")) });
    // AddItem returns 0 when no item was added.
    if (added == 0)
        return;
    // The new item joins the list in its order and is shown.
    m_items->requery();
    if (m_pages->currentWidget() == m_grid)
        m_grid->GetItems();
    showItem(added);
}

// Whether the focus is in a box where the arrow keys move the text cursor.
static bool focusEditsText()
{
    // Only editable QLineEdit and QPlainTextEdit boxes count. Read-only boxes and every other
    // widget leave the arrow keys free for moving.
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        return !text->isReadOnly();
    return false;
}

void frmCalidora::keyPressEvent(QKeyEvent *event)
{
    // Up goes to the first item, Right to the next, Left to the previous, Down to the last.
    static const QHash<int, int> moves
        = { { Qt::Key_Up, 0 }, { Qt::Key_Right, 1 }, { Qt::Key_Left, 2 }, { Qt::Key_Down, 3 } };
    // Arrows without modifiers move items only on the form page and outside editable text. Every
    // other key gets the base handling.
    if (event->modifiers() == Qt::NoModifier && moves.contains(event->key())
        && m_pages->currentIndex() == 0 && !focusEditsText()) {
        cmdMove_Click(moves.value(event->key()));
        return;
    }
    QMainWindow::keyPressEvent(event);
}
