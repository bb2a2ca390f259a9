#include "frmCalidora.h"

#include "Appearance.h"
#include "AuditError.h"
#include "AuditedChange.h"
#include "Clock.h"
#include "CommandTable.h"
#include "DataFileCommands.h"
#include "Database.h"
#include "DbError.h"
#include "DueCounts.h"
#include "DueDates.h"
#include "Helpers.h"
#include "HistoryPage.h"
#include "ImageList.h"
#include "ItemDeletion.h"
#include "ItemFormPage.h"
#include "ItemLinksPanel.h"
#include "ItemsGridPage.h"
#include "LoginThrottle.h"
#include "MainStatusBar.h"
#include "MenuStates.h"
#include "Messages.h"
#include "NavigationRow.h"
#include "OptionsPages.h"
#include "PrimaryItems.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "ScreenPrint.h"
#include "SecurityApply.h"
#include "SpellCheck.h"
#include "SuperFindPage.h"
#include "UiServices.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "cApp.h"
#include "frmAbout.h"
#include "frmAuditTrail.h"
#include "frmFindForm.h"
#include "frmHolidayList.h"
#include "frmLookups.h"
#include "frmMemo.h"
#include "frmNewPassWord.h"
#include "frmOptions.h"
#include "frmRecord.h"
#include "frmReportViewer.h"
#include "frmRestoreLostData.h"
#include "frmUsers.h"
#include "frmWizard.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace
{
const QStringList kViewKeys = { QStringLiteral("VIEW_FORM_VIEW"), QStringLiteral("VIEW_TABULAR"),
    QStringLiteral("VIEW_HISTORY"), QStringLiteral("VIEW_SUPER_FIND") };
const QString kStartup = QStringLiteral("Startup");
const QString kItemNo = QStringLiteral("Item No");

// The six buttons of the lower bar: name, caption and picture, in their order.
struct LowerButton {
    const char *name;
    const char *caption;
    const char *picture;
    const char *toolTip;
};
const LowerButton kLowerButtons[] = {
    { "cmdGoto", "Go To", "GOTO", "Go to item" },
    { "cmdDelete", "Delete", "DELETE", "Delete an item" },
    { "cmdAdd", "Add", "ADD", "Add a new item" },
    { "cmdUpdate", "Update", "UPDATE", "Save changes" },
    { "cmdEdit", "E&dit", "EDIT", "Switch to edit mode" },
    { "cmdExit", "Exit", "EXIT", "Exit Calidora" },
};
} // namespace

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
    m_loading = true;
    if (!startupChecks())
        return;
    m_items = std::make_unique<PrimaryItems>(*m_database);
    FormSetup();
    try {
        m_form->LoadLookUps();
        m_items->open(kItemNo);
        fillSortBox();
        RestoreLastView();
        m_cboSortBy->setCurrentText(kItemNo);
        if (m_items->count() > 0)
            m_items->move(3);
        m_bookmark = m_items->bookmark();
        m_superFind->groupBy(QStringLiteral("Custodian"));
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("Form_Load"), error);
    }
    show();
}

bool frmCalidora::startupChecks()
{
    if (App().DataPath().isEmpty()) {
        ShowMessage(QStringLiteral("Form_Load"), objectName(), MsgOk | MsgNoLog,
            AppTitle() + QLatin1Char(' ') + GetMessage(9098), 9098);
        App().setDataPath(App().ProgramFolder());
    }
    if (App().CompanyName().isEmpty()) {
        const auto name = Ui().inputBox(GetMessage(3518), GetMessage(3519), QString());
        App().setCompanyName(name.value_or(QString()));
    }
    if (App().DataFile().isEmpty()) {
        ShowMessage(
            QStringLiteral("Form_Load"), objectName(), MsgOk | MsgNoLog, GetMessage(9099), 9099);
        App().setDataFile(QStringLiteral("calidora.mdb"));
    } else if (!dataFolderFound()) {
        const int answer = ShowMessage(QStringLiteral("Form_Load"), objectName(),
            MsgCritical | MsgYesNo | MsgNoLog,
            App().DataPath() + QLatin1Char(' ') + GetMessage(9100), 9100);
        if (answer == AnsYes) {
            DataFileCommands commands([this] { closeDatabase(); });
            commands.File_Open();
        }
        close();
        return false;
    }
    if (App().GetSetting(kStartup, QStringLiteral("FirstUse"), QStringLiteral("True"))
        == QLatin1String("True")) {
        ShowHelp(154);
        App().SaveSetting(
            QStringLiteral("StartUp"), QStringLiteral("FirstUse"), QStringLiteral("False"));
    }
    return true;
}

bool frmCalidora::dataFolderFound()
{
    // The settings file written at the start of this load does not count.
    const QDir folder(App().DataPath());
    const QString settings = QFileInfo(App().IniFileName()).fileName();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(settings, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

void frmCalidora::FormSetup()
{
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    m_status->startClock();
    BuildCommandBars();
    buildPages();
    buildDispatch();
    SetAppearance(this);
    applySecurity();
    ClearToolTips(this);
    setWindowTitle(App().CompanyName() + QStringLiteral(" - ") + AppTitle() + QLatin1Char(' ')
        + GetMessage(700));
}

void frmCalidora::BuildCommandBars()
{
    for (const CommandDef &def : CommandTable::commands()) {
        if (def.style == CommandDef::Style::Divider || def.style == CommandDef::Style::Panel
            || def.key.startsWith(QLatin1String("SPACE_"))
            || def.key.startsWith(QLatin1String("EM_SPACE_")))
            continue;
        auto *action = new QAction(def.caption, this);
        action->setObjectName(def.key);
        if (!def.picture.isEmpty())
            action->setIcon(imgListMain().icon(def.picture));
        if (const QString keys = CommandTable::shortcut(def.key); !keys.isEmpty())
            action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
        action->setToolTip(
            def.toolTip.isEmpty() ? QString(def.caption).remove(QLatin1Char('&')) : def.toolTip);
        const QString key = def.key;
        connect(action, &QAction::triggered, this, [this, key] { CmdBar_ButtonClick(key); });
        m_actions.insert(def.key, action);
    }
    // Ctrl+F opens the find window.
    m_actions[QStringLiteral("EDIT_FIND")]->setShortcut(QKeySequence::Find);
    m_views = new QActionGroup(this);
    for (const QString &key : kViewKeys) {
        m_actions[key]->setCheckable(true);
        m_views->addAction(m_actions[key]);
    }
    for (const QString &title : CommandTable::bar(QStringLiteral("MENU"))->commands) {
        QMenu *menu = buildMenu(title + QStringLiteral("_MENU"));
        menu->setTitle(CommandTable::command(title)->caption);
        menu->setObjectName(title);
        if (title == QLatin1String("PLUGINS"))
            menu->menuAction()->setVisible(false);
        menuBar()->addMenu(menu);
    }
    buildToolBar();
}

QMenu *frmCalidora::buildMenu(const QString &barKey)
{
    auto *menu = new QMenu(this);
    const BarDef *bar = CommandTable::bar(barKey);
    if (!bar)
        return menu;
    for (const QString &key : bar->commands) {
        if (key.startsWith(QLatin1String("DIVIDER_"))) {
            menu->addSeparator();
        } else if (key == QLatin1String("TOOLS_DATABASE_UTILITIES")) {
            QMenu *sub = buildMenu(QStringLiteral("TOOLS_DBACTIONS_SUB"));
            sub->setObjectName(key);
            sub->setTitle(m_actions[key]->text());
            sub->setIcon(m_actions[key]->icon());
            menu->addMenu(sub);
        } else if (QAction *action = m_actions.value(key)) {
            menu->addAction(action);
        }
    }
    return menu;
}

void frmCalidora::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("TOOL_BAR"));
    m_toolBar->setObjectName(QStringLiteral("TOOL_BAR"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    const QStringList keys = CommandTable::bar(QStringLiteral("TOOL_BAR"))->commands;
    const int pictureOnly = CommandTable::toolBarPictureOnlyCount();
    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys[i];
        if (key.startsWith(QLatin1String("DIVIDER_"))) {
            m_toolBar->addSeparator();
        } else if (key == QLatin1String("SORT_BY")) {
            m_cboSortBy = new QComboBox(m_toolBar);
            m_cboSortBy->setObjectName(QStringLiteral("cboSortBy"));
            m_cboSortBy->setMinimumWidth(150);
            m_cboSortBy->setMaxVisibleItems(20);
            m_cboSortBy->addItem(kItemNo);
            m_cboSortBy->setToolTip(CommandTable::command(key)->toolTip);
            connect(m_cboSortBy, &QComboBox::activated, this, [this] { FillPrimaryRS(); });
            m_toolBar->addWidget(m_cboSortBy);
        } else if (QAction *action = m_actions.value(key)) {
            m_toolBar->addAction(action);
            if (QWidget *button = m_toolBar->widgetForAction(action)) {
                auto *tool = qobject_cast<QToolButton *>(button);
                if (tool && i > pictureOnly)
                    tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
        }
    }
}

void frmCalidora::buildPages()
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("CmdBarPages"));
    m_form = new ItemFormPage(*m_database, *m_items, m_pages);
    m_form->setObjectName(QStringLiteral("CmdBarPage0"));
    connect(m_form, &ItemFormPage::displayRequested, this, &frmCalidora::DisplayCurrentRecord);
    connect(m_form, &ItemFormPage::editStateChanged, this, &frmCalidora::applyEditState);
    m_links = new ItemLinksPanel(*m_database, m_form->linksArea());
    m_form->linksArea()->layout()->addWidget(m_links);
    m_grid = new ItemsGridPage(*m_database, *m_items, m_pages);
    connect(m_grid, &ItemsGridPage::itemSelected, this, [this](long itemNo) {
        if (!m_grid->isFilling())
            showItem(itemNo);
    });
    connect(m_grid, &ItemsGridPage::sortCompleted, this, &frmCalidora::gridSorted);
    connect(m_grid, &ItemsGridPage::itemEdited, this, &frmCalidora::showItem);
    m_history = new HistoryPage(*m_database, m_pages);
    connect(m_history, &HistoryPage::historyChanged, this, [this] { DisplayCurrentRecord(); });
    auto *historyPage = new QWidget(m_pages);
    auto *historyLayout = new QVBoxLayout(historyPage);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    m_lblItemNumber = new QLabel(historyPage);
    m_lblItemNumber->setObjectName(QStringLiteral("lblItemNumber"));
    QFont header = m_lblItemNumber->font();
    header.setBold(true);
    header.setPointSizeF(header.pointSizeF() * 1.15);
    m_lblItemNumber->setFont(header);
    m_lblItemNumber->setContentsMargins(8, 6, 8, 2);
    historyLayout->addWidget(m_lblItemNumber);
    historyLayout->addWidget(m_history, 1);
    m_pages->addWidget(m_form);
    m_pages->addWidget(m_grid);
    m_pages->addWidget(historyPage);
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
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildLowerBar());
    layout->addWidget(m_nav);
    setCentralWidget(central);
}

QWidget *frmCalidora::buildLowerBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("GROUP_BY"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 4, 16, 0);
    const QHash<QString, std::function<void()>> clicks = {
        { QStringLiteral("cmdGoto"), [this] { CmdBar_ButtonClick(QStringLiteral("EDIT_GOTO")); } },
        { QStringLiteral("cmdDelete"), [this] { cmdDelete_Click(); } },
        { QStringLiteral("cmdAdd"), [this] { cmdAdd_Click(); } },
        { QStringLiteral("cmdUpdate"), [this] { cmdUpDate_Click(); } },
        { QStringLiteral("cmdEdit"), [this] { cmdEdit_Click(); } },
        { QStringLiteral("cmdExit"), [this] { cmdExit_Click(); } },
    };
    bool first = true;
    for (const LowerButton &def : kLowerButtons) {
        if (!first)
            row->addStretch(1);
        first = false;
        const QString name = QString::fromLatin1(def.name);
        auto *button = new QPushButton(QString::fromLatin1(def.caption), bar);
        button->setObjectName(name);
        button->setToolTip(QString::fromLatin1(def.toolTip));
        button->setMinimumWidth(96);
        SetButtonPicture(QString::fromLatin1(def.picture), button);
        connect(button, &QPushButton::clicked, this, clicks.value(name));
        row->addWidget(button);
        m_buttons.insert(name, button);
    }
    return bar;
}

QPushButton *frmCalidora::lowerButton(const QString &name) const
{
    return m_buttons.value(name);
}

void frmCalidora::buildDispatch()
{
    auto modal = [this](QDialog *dialog) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->exec();
    };
    auto fileCommand = [this](CommandOutcome (DataFileCommands::*run)()) {
        DataFileCommands commands([this] { closeDatabase(); });
        if ((commands.*run)() != CommandOutcome::KeepOpen)
            close();
    };
    m_dispatch = {
        { "FILE_NEW", [=, this] { fileCommand(&DataFileCommands::File_New); } },
        { "FILE_OPEN", [=, this] { fileCommand(&DataFileCommands::File_Open); } },
        { "FILE_SAVE_AS", [=, this] { fileCommand(&DataFileCommands::File_Save_As); } },
        { "TOOLS_COMPACT-REPAIR_DATABASE",
            [=, this] { fileCommand(&DataFileCommands::DataBaseActions); } },
        { "FILE_EXIT", [this] { cmdExit_Click(); } },
        { "TOOLS_RESTORE_LOST_DATA",
            [this] { frmRestoreLostData::run(QDir(App().DataPath()).filePath("Backups"), this); } },
        { "TOOLS_CHANGE_DATABASE_PASSWORD",
            [=, this] {
                auto *window = new frmNewPassWord(m_database, this);
                // The database was opened again: show the item from it anew.
                connect(window, &frmNewPassWord::passwordChanged, this, &frmCalidora::reopenItems);
                modal(window);
            } },
        { "TOOLS_ADMINISTER_USERS_AND_PASSWORDS",
            [=, this] { modal(new frmUsers(*m_database, this)); } },
        { "TOOLS_CHANGE_PASSWORD",
            [=, this] {
                auto *users = new frmUsers(*m_database, this);
                users->setTag(QStringLiteral("User"));
                modal(users);
            } },
        { "EDIT_GOTO", [this] { cmdGoTo_Click(); } },
        { "EDIT_DELETE_ITEM", [this] { cmdDelete_Click(); } },
        { "EDIT_ADD_NEW_ITEM", [this] { cmdAdd_Click(); } },
        { "EDIT_UNLOCK", [this] { cmdEdit_Click(); } },
        { "EDIT_UPDATE", [this] { cmdUpDate_Click(); } },
        { "EDIT_FIND", [this] { openFind(); } },
        { "EDIT_MEMO", [this] { openMemo(); } },
        { "RECORD", [this] { recordAction(QStringLiteral("Record")); } },
        { "SEND_OUT", [this] { recordAction(QStringLiteral("Out")); } },
        { "GET_BACK", [this] { recordAction(QStringLiteral("In")); } },
        { "REP_REPORTS",
            [this] {
                frmReportViewer viewer(m_database, this);
                viewer.setDesignerPathEditor([this](QWidget *owner) {
                    openOptions(owner, OptionsPages::ReportDesignerPath);
                });
                viewer.exec();
            } },
        { "TOOLS_AUDIT_TRAIL",
            [=, this] {
                auto *window = new frmAuditTrail(*m_database, this);
                connect(window, &frmAuditTrail::recordsRestored, this, &frmCalidora::reopenItems);
                modal(window);
            } },
        { "TOOLS_LOOKUP_TABLES", [this] { openLookups(); } },
        { "TOOLS_HOLIDAY_LIST", [=, this] { modal(new frmHolidayList(*m_database, this)); } },
        { "TOOLS_OPTIONS", [this] { openOptions(this, OptionsPages::AdministratorOverride); } },
        { "TOOLS_SPELLING", [this] { SpellCheck(this); } },
        { "FILE_PRINT",
            [this] {
                QPrinter printer;
                ScreenPrint::File_Print(this, printer);
            } },
        { "HELP_ABOUT", [=, this] { modal(new frmAbout(m_database, this)); } },
        { "HELP_HELP", [] { ShowHelp(1); } },
        { "HELP_TECHNICAL_SUPPORT", [] { ShowHelp(5); } },
        { "HELP_REVISION_HISTORY", [] { Run(GetMessage(9200) + GetMessage(9205)); } },
        { "HELP_CALIDORA_FORUM", [] { Run(GetMessage(9200) + GetMessage(9204)); } },
    };
    for (const QString &key : kViewKeys)
        m_dispatch.insert(key, [this, key] { ViewPage(key); });
}

void frmCalidora::openOptions(QWidget *owner, int page)
{
    if (!m_overrideThrottle) {
        m_ownThrottle = std::make_unique<LoginThrottle>();
        m_overrideThrottle = m_ownThrottle.get();
    }
    const frmOptions::Outcome outcome
        = frmOptions::run(*m_database, *m_overrideThrottle, owner, page);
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
    if (outcome.reopened)
        reopenItems();
    if (outcome.saved)
        SetAppearance(this);
}

void frmCalidora::CmdBar_ButtonClick(const QString &key)
{
    ProcGuard guard(QStringLiteral("CmdBar_ButtonClick"), objectName());
    PlaySound(QStringLiteral("Click"));
    const auto it = m_dispatch.constFind(key);
    if (it != m_dispatch.cend())
        (*it)();
    else if (m_actions.contains(key))
        notAvailable(key);
}

void frmCalidora::notAvailable(const QString &key)
{
    const QString caption
        = QString(CommandTable::command(key)->caption).remove(QLatin1Char('&')).trimmed();
    ShowMessage(QStringLiteral("CmdBar_ButtonClick"), objectName(), MsgInformation | MsgNoLog,
        QStringLiteral("\"%1\" is not available yet in this version of Calidora.").arg(caption), 0,
        -1);
}

QString frmCalidora::currentView() const
{
    return kViewKeys.value(m_pages ? m_pages->currentIndex() : 0);
}

void frmCalidora::ViewPage(const QString &viewKey)
{
    ProcGuard guard(QStringLiteral("ViewPage"), objectName());
    const int index = kViewKeys.indexOf(viewKey);
    if (index < 0)
        return;
    m_form->ensureEditMode();
    if (index == 0) {
        DisplayCurrentRecord();
    } else if (index == 1) {
        if (m_form->recordChanged())
            m_form->cmdUpDate_Click();
        try {
            m_grid->GetItems();
        } catch (const std::exception &error) {
            ReportError(QStringLiteral("GetItems"), error);
        }
    }
    m_pages->setCurrentIndex(index);
    m_actions[viewKey]->setChecked(true);
}

void frmCalidora::RestoreLastView()
{
    const QString key
        = App().GetSetting(kStartup, QStringLiteral("LastView"), QStringLiteral("VIEW_FORM_VIEW"));
    ViewPage(kViewKeys.contains(key) ? key : QStringLiteral("VIEW_FORM_VIEW"));
}

void frmCalidora::applySecurity()
{
    MainWindowSecurity target;
    target.mainWindow = this;
    target.setCommandEnabled = [this](const QString &key, bool enabled) {
        if (QAction *action = m_actions.value(key))
            action->setEnabled(enabled);
    };
    ApplySecurityLevel(target);
    MenuStates::follow(menuBar(), m_actions);
    if (m_cboSortBy)
        m_cboSortBy->setEnabled(true);
    // The pages lock and unlock their own boxes and grids with the Edit button.
    applyEditState(m_form->isUnlocked());
}

void frmCalidora::StatusBarUpDate()
{
    if (m_database)
        m_pastDue.update(*m_database);
    m_status->setPanel(QStringLiteral("DIR"), ShortenPath(App().DataPathAndFileName(), 50));
    const long count = App().PastDueCount();
    m_status->setPanel(QStringLiteral("PASTDUE"),
        GetMessage(8024) + QLatin1Char(' ') + QString::number(count) + QStringLiteral("  "),
        count > 0 ? QStringLiteral("PASTDUE") : QStringLiteral("NOPASTDUE"));
    m_status->setPanel(QStringLiteral("USER"),
        GetMessage(8025) + QLatin1Char(' ') + App().UserFullName() + QStringLiteral("  "),
        QStringLiteral("USER"));
}

void frmCalidora::cmdExit_Click()
{
    PlaySound(QStringLiteral("Click"));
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
    m_unloading = true;
    FormPosition(QStringLiteral("Unload"), this);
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
    if (!m_items || !m_items->hasCurrent())
        return fields;
    const Recordset &rs = *m_items->rs();
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields.insert(rs.fieldDef(i).name, rs.value(i));
    return fields;
}

void frmCalidora::DisplayCurrentRecord()
{
    if (m_loading || m_unloading || !m_items)
        return;
    ProcGuard guard(QStringLiteral("DisplayCurrentRecord"), objectName());
    const WaitCursor hourglass;
    try {
        const QVariantMap fields = currentFields();
        const long itemNo = currentItem();
        App().setItemNo(itemNo);
        if (!fields.isEmpty())
            m_bookmark = m_items->bookmark();
        const QString status = fields.value(QStringLiteral("Status")).toString();
        if (m_items->count() > 0) {
            writeStatusLine(m_cboSortBy->currentText());
            m_lblItemNumber->setText(GetMessage(8012) + QLatin1Char(' ') + QString::number(itemNo)
                + QStringLiteral(", ") + fields.value(QStringLiteral("Description")).toString());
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
            bool adjust = false;
            dates = DueDates(*m_database)
                        .GetDates(itemNo, status,
                            fields.value(QStringLiteral("Action Interval")).toString(), adjust);
        }
        if (!m_grid->isFilling()) {
            m_history->GetHistory(itemNo, status);
            if (m_pages->currentWidget() == m_grid)
                m_grid->followItem(itemNo);
        }
        m_form->showDates(dates);
        m_links->GetLinks(itemNo);
        const bool memo = !fields.value(QStringLiteral("Memo")).toString().isEmpty();
        m_actions[QStringLiteral("EDIT_MEMO")]->setIcon(
            imgListMain().icon(memo ? QStringLiteral("MEMO!") : QStringLiteral("MEMO")));
        StatusBarUpDate();
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("DisplayCurrentRecord"), error);
    }
}

QString frmCalidora::statusLine(const QString &sortText) const
{
    const bool editing = m_form && m_form->isUnlocked();
    return QString(5, QLatin1Char(' '))
        + (editing ? QStringLiteral("Editing") : QStringLiteral("Viewing")) + QLatin1Char(' ')
        + GetMessage(8012) + QLatin1Char(' ') + QString::number(currentItem()) + QLatin1Char(' ')
        + QString(60, QLatin1Char(' ')) + AppTitle() + QLatin1Char(' ') + GetMessage(8013)
        + QLatin1Char(' ') + QString::number(m_items ? m_items->count() : 0) + QLatin1Char(' ')
        + GetMessage(8014) + QLatin1Char(' ') + sortText + QLatin1Char('.');
}

void frmCalidora::writeStatusLine(const QString &sortText)
{
    m_nav->setStatusText(statusLine(sortText));
}

void frmCalidora::fillSortBox()
{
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
    m_bookmark = m_items->bookmark();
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
        m_bookmark = m_items->bookmark();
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
    if (!m_items || index < 0 || index > 3)
        return;
    PlaySound(QStringLiteral("Click"));
    try {
        m_form->passLookupsToTables();
        if (m_form->isUnlocked())
            m_form->cmdUpDate_Click();
        if (!m_items->move(index))
            QApplication::beep();
    } catch (const DbError &error) {
        static const QList<long> quiet = { 524, 3021, 3201, 3426 };
        if (quiet.contains(error.number()))
            return;
        ReportError(QStringLiteral("cmdMove_Click"), error);
        return;
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("cmdMove_Click"), error);
        return;
    }
    m_bookmark = m_items->bookmark();
    DisplayCurrentRecord();
}

void frmCalidora::Slider1_Scroll(long position)
{
    if (m_items && m_items->count() > 0)
        m_items->moveToPosition(position);
    DisplayCurrentRecord();
}

void frmCalidora::cmdGoTo_Click()
{
    ProcGuard guard(QStringLiteral("cmdGoTo_Click"), objectName());
    const auto answer = Ui().inputBox(GetMessage(3545), GetMessage(3546), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString text = answer->trimmed();
    if (!IsPosIntOK(text, 2147483647L, 1))
        return;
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
    if (m_items && m_items->findItem(itemNo))
        m_bookmark = m_items->bookmark();
    DisplayCurrentRecord();
}

void frmCalidora::cmdDelete_Click()
{
    const QString procedure = QStringLiteral("cmdDelete_Click");
    ProcGuard guard(procedure, objectName());
    PlaySound(QStringLiteral("Delete"));
    if (currentView() == QLatin1String("VIEW_HISTORY")) {
        m_history->DeleteCurrentRow(currentItem());
        return;
    }
    if (!m_items->hasCurrent()) {
        ShowMessage(procedure, objectName(), MsgOk | MsgNoLog, GetMessage(9095), 9095);
        return;
    }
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
    DisplayCurrentRecord();
}

void frmCalidora::cmdEdit_Click()
{
    PlaySound(QStringLiteral("Click"));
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
    const QString picture = unlocked ? QStringLiteral("DONTEDIT") : QStringLiteral("EDIT");
    if (QPushButton *edit = m_buttons.value(QStringLiteral("cmdEdit"))) {
        edit->setText(m_form->editCaption());
        SetButtonPicture(picture, edit);
    }
    if (QAction *command = m_actions.value(QStringLiteral("EDIT_UNLOCK"))) {
        command->setText(unlocked ? QStringLiteral("&Lock Fields && Grid")
                                  : QStringLiteral("&Edit Fields && Grid"));
        command->setIcon(imgListMain().icon(picture));
    }
    m_form->applyLockState();
    m_links->setUnlocked(unlocked);
    m_history->setLocked(!unlocked);
    m_grid->setLocked(!unlocked);
    if (m_items && m_items->count() > 0 && !m_loading)
        writeStatusLine(m_cboSortBy->currentText());
}

void frmCalidora::gridSorted(const QString &heading)
{
    writeStatusLine(heading.isEmpty() ? kItemNo : heading);
}

void frmCalidora::cmdAdd_Click()
{
    PlaySound(QStringLiteral("Add"));
    const long added = frmWizard::AddItem(*m_database, this,
        { m_actions.value(QStringLiteral("EDIT_ADD_NEW_ITEM")), m_buttons.value("cmdAdd") });
    if (added == 0)
        return;
    // The new item joins the list in its order and is shown.
    m_items->requery();
    if (m_pages->currentWidget() == m_grid)
        m_grid->GetItems();
    showItem(added);
}

void frmCalidora::openLookups()
{
    LookupsMainWindow main;
    main.bookmark = [this] { return m_items->bookmark(); };
    main.reloadLookups = [this] { m_form->LoadLookUps(); };
    main.returnTo = [this](const QVariant &bookmark) {
        m_items->requery();
        m_items->setBookmark(bookmark);
        DisplayCurrentRecord();
    };
    frmLookups window(*m_database, main, this);
    window.exec();
}

void frmCalidora::openFind()
{
    if (!m_find) {
        m_find = new frmFindForm(*m_items, this);
        m_find->setBeforeSearch([this] {
            if (m_form->isUnlocked())
                m_form->cmdUpDate_Click();
        });
        connect(m_find, &frmFindForm::itemFound, this, [this] {
            m_bookmark = m_items->bookmark();
            DisplayCurrentRecord();
            m_form->ensureEditMode();
        });
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void frmCalidora::openMemo()
{
    if (!m_items || !m_items->hasCurrent())
        return;
    frmMemo window(*m_database, *m_items, m_form->shownValue(13), this);
    connect(&window, &frmMemo::memoSaved, this, [this] {
        DisplayCurrentRecord();
        m_form->ensureEditMode();
    });
    window.exec();
}

void frmCalidora::recordAction(const QString &tag)
{
    if (!m_items || !m_items->hasCurrent())
        return;
    const QVariantMap fields = currentFields();
    RecordItem item;
    item.description = fields.value(QStringLiteral("Description")).toString();
    item.actionInterval = fields.value(QStringLiteral("Action Interval")).toString();
    item.contractAgency = fields.value(QStringLiteral("Contract Agency")).toString();
    frmRecord window(*m_database, item, this);
    window.setTag(tag);
    window.setRefresh([this] { DisplayCurrentRecord(); });
    window.exec();
}

// Whether the focus is in a box where the arrow keys move the text cursor.
static bool focusEditsText()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        return !text->isReadOnly();
    return false;
}

void frmCalidora::keyPressEvent(QKeyEvent *event)
{
    static const QHash<int, int> moves
        = { { Qt::Key_Up, 0 }, { Qt::Key_Right, 1 }, { Qt::Key_Left, 2 }, { Qt::Key_Down, 3 } };
    if (event->modifiers() == Qt::NoModifier && moves.contains(event->key())
        && m_pages->currentIndex() == 0 && !focusEditsText()) {
        cmdMove_Click(moves.value(event->key()));
        return;
    }
    QMainWindow::keyPressEvent(event);
}
