#include "frmCalidora.h"

#include "Clock.h"
#include "CommandTable.h"
#include "DataFileCommands.h"
#include "Database.h"
#include "DueCounts.h"
#include "DueDates.h"
#include "Helpers.h"
#include "HistoryPage.h"
#include "ImageList.h"
#include "ItemSummaryPage.h"
#include "MainStatusBar.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "SecurityApply.h"
#include "SpellCheck.h"
#include "UiServices.h"
#include "WindowHelpers.h"
#include "cApp.h"
#include "frmAuditTrail.h"
#include "frmHolidayList.h"
#include "frmLookups.h"
#include "frmNewPassWord.h"
#include "frmRecord.h"
#include "frmReportViewer.h"
#include "frmRestoreLostData.h"
#include "frmUsers.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace
{
const QStringList kViewKeys = { QStringLiteral("VIEW_FORM_VIEW"), QStringLiteral("VIEW_TABULAR"),
    QStringLiteral("VIEW_HISTORY"), QStringLiteral("VIEW_SUPER_FIND") };
const QString kStartup = QStringLiteral("Startup");
} // namespace

frmCalidora::frmCalidora(Database *database, QWidget *parent)
    : QMainWindow(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("frmCalidora"));
    setWindowIcon(imgListMain().icon(QStringLiteral("CALIDORA")));
    resize(1100, 720);
}

frmCalidora::~frmCalidora() = default;

void frmCalidora::load()
{
    ProcGuard guard(QStringLiteral("Form_Load"), objectName());
    App().setOpenedFromMainForm(false);
    if (App().UseSounds())
        PlaySound(QStringLiteral("Open"));
    startupChecks();
    FormSetup();
    RestoreLastView();
    FormPosition(QStringLiteral("Load"), this);
    show();
    cmdMove_Click(3);
}

void frmCalidora::startupChecks()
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
    }
    if (App().GetSetting(kStartup, QStringLiteral("FirstUse"), QStringLiteral("True"))
        == QLatin1String("True")) {
        ShowHelp(154);
        App().SaveSetting(
            QStringLiteral("StartUp"), QStringLiteral("FirstUse"), QStringLiteral("False"));
    }
}

void frmCalidora::FormSetup()
{
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    const QLocale locale;
    m_status->setPanel(
        QStringLiteral("DATE"), locale.toString(Clock::today(), QLocale::ShortFormat));
    m_status->setPanel(
        QStringLiteral("TIME"), locale.toString(Clock::now().time(), QLocale::ShortFormat));
    BuildCommandBars();
    buildPages();
    buildDispatch();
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
        action->setToolTip(
            def.toolTip.isEmpty() ? QString(def.caption).remove(QLatin1Char('&')) : def.toolTip);
        const QString key = def.key;
        connect(action, &QAction::triggered, this, [this, key] { CmdBar_ButtonClick(key); });
        m_actions.insert(def.key, action);
    }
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
            m_cboSortBy->setMinimumWidth(120);
            m_cboSortBy->addItem(QStringLiteral("Item No"));
            m_cboSortBy->setToolTip(CommandTable::command(key)->toolTip);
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
    m_summary = new ItemSummaryPage(m_pages);
    m_history = new HistoryPage(*m_database, m_pages);
    connect(m_history, &HistoryPage::historyChanged, this, [this] { DisplayCurrentRecord(); });
    auto placeholder = [this](const QString &caption) {
        auto *label = new QLabel(m_pages);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(QStringLiteral("<h2>%1</h2><p>%2</p>")
                           .arg(caption,
                               QStringLiteral("This view is not available yet in this "
                                              "version.")));
        return label;
    };
    m_pages->addWidget(m_summary);
    m_pages->addWidget(placeholder(QStringLiteral("Item List")));
    m_pages->addWidget(m_history);
    m_pages->addWidget(placeholder(QStringLiteral("Super Find")));
    setCentralWidget(m_pages);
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
                connect(window, &frmNewPassWord::passwordChanged, this,
                    &frmCalidora::DisplayCurrentRecord);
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
        { "RECORD", [this] { recordAction(QStringLiteral("Record")); } },
        { "SEND_OUT", [this] { recordAction(QStringLiteral("Out")); } },
        { "GET_BACK", [this] { recordAction(QStringLiteral("In")); } },
        { "REP_REPORTS",
            [this] {
                frmReportViewer viewer(m_database, this);
                viewer.exec();
            } },
        { "TOOLS_AUDIT_TRAIL", [=, this] { modal(new frmAuditTrail(*m_database, this)); } },
        { "TOOLS_LOOKUP_TABLES", [this] { openLookups(); } },
        { "TOOLS_HOLIDAY_LIST", [=, this] { modal(new frmHolidayList(*m_database, this)); } },
        { "TOOLS_SPELLING", [this] { SpellCheck(this); } },
        { "HELP_HELP", [] { ShowHelp(1); } },
        { "HELP_TECHNICAL_SUPPORT", [] { ShowHelp(5); } },
        { "HELP_REVISION_HISTORY", [] { Run(GetMessage(9200) + GetMessage(9205)); } },
        { "HELP_CALIDORA_FORUM", [] { Run(GetMessage(9200) + GetMessage(9204)); } },
    };
    for (const QString &key : kViewKeys)
        m_dispatch.insert(key, [this, key] { ViewPage(key); });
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
    const int index = kViewKeys.indexOf(viewKey);
    if (index < 0)
        return;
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
    if (m_cboSortBy)
        m_cboSortBy->setEnabled(true);
}

void frmCalidora::StatusBarUpDate()
{
    if (m_database)
        UpdatePastDueCount(*m_database);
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

QVariantMap frmCalidora::readItem(long itemNo) const
{
    QVariantMap fields;
    auto rs
        = m_database->openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = ?"),
            RecordsetType::Snapshot, { QVariant::fromValue(qint64(itemNo)) });
    if (rs->eof())
        return fields;
    const QList<FieldDef> defs = rs->fieldDefs();
    for (int i = 0; i < defs.size(); ++i)
        fields.insert(defs[i].name, rs->value(i));
    return fields;
}

void frmCalidora::DisplayCurrentRecord()
{
    ProcGuard guard(QStringLiteral("DisplayCurrentRecord"), objectName());
    App().setItemNo(m_itemNo);
    const QVariantMap fields = m_itemNo > 0 ? readItem(m_itemNo) : QVariantMap();
    if (fields.isEmpty()) {
        m_summary->showNoItem();
        m_history->GetHistory(0, QString());
    } else {
        const QString status = fields.value(QStringLiteral("Status")).toString();
        bool adjust = false;
        const ItemDates dates
            = DueDates(*m_database)
                  .GetDates(m_itemNo, status,
                      fields.value(QStringLiteral("Action Interval")).toString(), adjust);
        m_summary->showItem(fields, dates);
        m_history->GetHistory(m_itemNo, status);
    }
    StatusBarUpDate();
}

void frmCalidora::cmdMove_Click(int index)
{
    static const char *const queries[] = {
        "SELECT Min([Item No]) FROM ItemMaster",
        "SELECT Min([Item No]) FROM ItemMaster WHERE [Item No] > ?",
        "SELECT Max([Item No]) FROM ItemMaster WHERE [Item No] < ?",
        "SELECT Max([Item No]) FROM ItemMaster",
    };
    if (!m_database || index < 0 || index > 3)
        return;
    try {
        const QVariantList params = (index == 1 || index == 2)
            ? QVariantList { QVariant::fromValue(qint64(m_itemNo)) }
            : QVariantList {};
        const QVariant next = m_database->scalar(QString::fromLatin1(queries[index]), params);
        if (!next.isNull())
            m_itemNo = next.toLongLong();
        else if (index == 0 || index == 3)
            m_itemNo = 0;
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("cmdMove_Click"), error);
    }
    DisplayCurrentRecord();
}

void frmCalidora::cmdGoTo_Click()
{
    ProcGuard guard(QStringLiteral("cmdGoTo_Click"), objectName());
    const auto answer = Ui().inputBox(GetMessage(3545), GetMessage(3546), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    if (!IsPosIntOK(answer->trimmed(), 2147483647L, 1))
        return;
    const long wanted = answer->trimmed().toLong();
    const QVariant found
        = m_database->scalar(QStringLiteral("SELECT [Item No] FROM ItemMaster WHERE [Item No] = ?"),
            { QVariant::fromValue(qint64(wanted)) });
    if (found.isNull())
        ShowMessage(QStringLiteral("cmdGoTo_Click"), objectName(), MsgExclamation | MsgNoLog,
            answer->trimmed() + QLatin1Char(' ') + GetMessage(9091), 9091);
    else
        m_itemNo = wanted;
    DisplayCurrentRecord();
}

void frmCalidora::openLookups()
{
    LookupsMainWindow main;
    main.bookmark
        = [this] { return m_itemNo > 0 ? QVariant::fromValue(qint64(m_itemNo)) : QVariant(); };
    main.returnTo = [this](const QVariant &bookmark) {
        if (!bookmark.isNull())
            m_itemNo = bookmark.toLongLong();
        DisplayCurrentRecord();
    };
    frmLookups window(*m_database, main, this);
    window.exec();
}

void frmCalidora::recordAction(const QString &tag)
{
    if (m_itemNo <= 0)
        return;
    const QVariantMap fields = readItem(m_itemNo);
    RecordItem item;
    item.description = fields.value(QStringLiteral("Description")).toString();
    item.actionInterval = fields.value(QStringLiteral("Action Interval")).toString();
    item.contractAgency = fields.value(QStringLiteral("Contract Agency")).toString();
    frmRecord window(*m_database, item, this);
    window.setTag(tag);
    window.setRefresh([this] { DisplayCurrentRecord(); });
    window.exec();
}

void frmCalidora::keyPressEvent(QKeyEvent *event)
{
    static const QHash<int, int> moves
        = { { Qt::Key_Up, 0 }, { Qt::Key_Right, 1 }, { Qt::Key_Left, 2 }, { Qt::Key_Down, 3 } };
    if (event->modifiers() == Qt::NoModifier && moves.contains(event->key())
        && m_pages->currentIndex() == 0) {
        cmdMove_Click(moves.value(event->key()));
        return;
    }
    QMainWindow::keyPressEvent(event);
}
