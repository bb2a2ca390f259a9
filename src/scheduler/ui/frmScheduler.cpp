/*
 * Dialog that lists the user's scheduled jobs and adds or removes them. buildControls and its
 * frame helpers create every control in code. The first show checks the cron service, offers to
 * start it, and only then fills the grid from m_schedule. The kind buttons set m_kind and choose
 * which frames are visible. cmdAddJob_Click checks the entries, asks for a name and passes the job
 * made by newJob and trigger() to Schedule::CreateTask. Grid rows carry each job's 1-based
 * Schedule index, which removal reads back, so the grid is reloaded after every change.
 */
#include "frmScheduler.h"

#include "Clock.h"
#include "CronService.h"
#include "DatePicker.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InputChecks.h"
#include "JobCommand.h"
#include "Messages.h"
#include "PictureButton.h"
#include "ScheduleError.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Used as the module name in every ShowMessage call and as the dialog's object name.
const QString kModule = QStringLiteral("frmScheduler");
// These are the captions of the kind buttons, in button order. m_kind holds one of them, and
// kKinds.indexOf(m_kind) turns it back into the 0..4 index that trigger(), entriesAccepted and
// optWhen_Click switch on, so this order must match those switches.
const QStringList kKinds = { "Daily", "Weekly", "Monthly", "1-Time Only", "At Logon" };
// Index n is weekday bit n of JobTrigger, with 0 for Sunday; trigger() sets 1 << n for checkbox n.
const QStringList kDayCaptions = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
// Index n matches bit n of JobTrigger::Months, with 0 for January.
const QStringList kMonthCaptions
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
constexpr int kHelpTopic = 10348;

// A short entry box of fixed width. maxLength only limits how many characters can be typed; the
// allowed range is checked by checkNumberBox.
QLineEdit *numberBox(QWidget *parent, const char *name, int maxLength, const QString &text = {})
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setFixedWidth(40);
    return box;
}

// The group box takes over the layout; it gets its own parent when it is added to another layout.
QGroupBox *frame(const QString &title, QLayout *layout)
{
    auto *box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

// The file's program name as the program calls itself (a later build on another system may add
// ".exe").
bool isThisProgram(const QString &path)
{
    // Only the file name is compared, ignoring case, so a file named calidora in any folder counts
    // as this program.
    const QString name = QFileInfo(path).fileName();
    return name.compare(QLatin1String("calidora"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("calidora.exe"), Qt::CaseInsensitive) == 0;
}

// A name the job list, the crontab tag and the autostart entry can all keep as typed.
bool fitName(const QString &name)
{
    // Single and double quotes, % and control characters are refused; spaces and every other
    // character pass.
    for (const QChar c : name)
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('%')
            || c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

// Delegates with the user's standard places and a default Service; the other constructor lets both
// be given directly.
frmScheduler::frmScheduler(QWidget *parent)
    : frmScheduler(Schedule::standardPlaces(), Service(), parent)
{
}

// The controls are built before any text is set. textChanged is connected only after the default
// path and parameter are filled in, so loading does not run txtApplication_Change.
// optWhen_Click(0) then shows the Daily frames.
frmScheduler::frmScheduler(const SchedulePlaces &places, const Service &service, QWidget *parent)
    : QDialog(parent)
    , m_schedule(places)
    , m_service(service)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Status Report Scheduler"));
    setWindowIcon(imgListMain().icon(QStringLiteral("SCHEDULER")));
    buildControls();
    // Loading: the program itself, every month, the advance warning.
    txtApplication->setText(QCoreApplication::applicationFilePath());
    txtParameter->setText(QStringLiteral("-StatusReport"));
    connect(txtApplication, &QLineEdit::textChanged, this, &frmScheduler::txtApplication_Change);
    lstMonths->selectAll();
    txtAdvanceWarning->setText(QString::number(App().AdvanceWarning()));
    optWhen_Click(0);
}

frmScheduler::~frmScheduler() = default;

// The frame helpers create the line edits and frames used below and by later methods, so they must
// run before installEventFilter.
void frmScheduler::buildControls()
{
    auto *left = new QVBoxLayout;
    left->addWidget(applicationFrame());
    left->addWidget(scheduleFrame());
    left->addWidget(jobsFrame(), 1);

    cmdHelp = PictureButton(this, QStringLiteral("&Help"), QStringLiteral("cmdHelp"), "HELP");
    cmdAddJob = PictureButton(this, QStringLiteral("&Add Job"), QStringLiteral("cmdAddJob"), "ADD");
    cmdRemoveJob = PictureButton(
        this, QStringLiteral("&Remove Job"), QStringLiteral("cmdRemoveJob"), "DELETE");
    cmdClose = PictureButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"), "CLOSE");
    connect(cmdHelp, &QPushButton::clicked, this, &frmScheduler::cmdHelp_Click);
    connect(cmdAddJob, &QPushButton::clicked, this, &frmScheduler::cmdAddJob_Click);
    connect(cmdRemoveJob, &QPushButton::clicked, this, &frmScheduler::cmdRemoveJob_Click);
    // Close calls reject, which still passes through the overridden done() and can therefore keep
    // the dialog open.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { cmdAddJob, cmdRemoveJob, cmdHelp, cmdClose })
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Leaving any of these boxes is caught by eventFilter, which checks its range at once.
    for (QLineEdit *box : { txtHours, txtMins, txtAdvanceWarning, txtInterval })
        box->installEventFilter(this);
    resize(760, 640);
}

QGroupBox *frmScheduler::applicationFrame()
{
    txtApplication = new QLineEdit(this);
    txtApplication->setObjectName(QStringLiteral("txtApplication"));
    txtParameter = new QLineEdit(this);
    txtParameter->setObjectName(QStringLiteral("txtParameter"));
    cmdBrowse = PictureButton(this, QStringLiteral("&Browse"), QStringLiteral("cmdBrowse"), "FIND");
    connect(cmdBrowse, &QPushButton::clicked, this, &frmScheduler::cmdBrowse_Click);
    auto *grid = new QGridLayout;
    grid->addWidget(txtApplication, 0, 0, 1, 2);
    grid->addWidget(cmdBrowse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Parameters:")), 1, 0);
    grid->addWidget(txtParameter, 1, 1, 1, 2);
    return frame(QStringLiteral("Application Path"), grid);
}

QGroupBox *frmScheduler::scheduleFrame()
{
    auto *kinds = new QHBoxLayout;
    // There are five buttons, one per kKinds entry; each lambda captures its own i, so
    // optWhen_Click receives 0..4.
    for (int i = 0; i < 5; ++i) {
        optWhen[i] = new QRadioButton(kKinds[i], this);
        optWhen[i]->setObjectName(QStringLiteral("optWhen%1").arg(i));
        connect(optWhen[i], &QRadioButton::clicked, this, [this, i] { optWhen_Click(i); });
        kinds->addWidget(optWhen[i]);
    }
    kinds->addStretch();
    optWhen[0]->setChecked(true);

    txtHours = numberBox(this, "txtHours", 3, QStringLiteral("8"));
    txtMins = numberBox(this, "txtMins", 3, QStringLiteral("0"));
    auto *time = new QHBoxLayout;
    time->addWidget(new QLabel(QStringLiteral("Hours")));
    time->addWidget(txtHours);
    time->addWidget(new QLabel(QStringLiteral("Mins")));
    time->addWidget(txtMins);
    fraTime = frame(QStringLiteral("Time of Day:"), time);

    // Two characters fit the 0..99 range that checkNumberBox applies to this box.
    txtAdvanceWarning = numberBox(this, "txtAdvanceWarning", 2);
    auto *early = new QGridLayout;
    early->addWidget(new QLabel(QStringLiteral("Give me")), 0, 0);
    early->addWidget(txtAdvanceWarning, 0, 1);
    early->addWidget(new QLabel(QStringLiteral("days")), 0, 2);
    early->addWidget(
        new QLabel(QStringLiteral("advance warning when an item is due.")), 1, 0, 1, 3);
    auto *fraEarly = frame(QStringLiteral(" Days Early:"), early);

    // The interval is checked as 1..99. Its label switches between days and weeks in
    // optWhen_Click.
    txtInterval = numberBox(this, "txtInterval", 3, QStringLiteral("1"));
    lblInterval = new QLabel(QStringLiteral("Day(s)"), this);
    lblInterval->setObjectName(QStringLiteral("lblInterval"));
    auto *every = new QHBoxLayout;
    every->addWidget(txtInterval);
    every->addWidget(lblInterval);
    fraEvery = frame(QStringLiteral("Every:"), every);

    dtpRunDate = new DatePicker(this);
    dtpRunDate->setObjectName(QStringLiteral("dtpRunDate"));
    dtpRunDate->setValue(Clock::today());
    auto *runDate = new QHBoxLayout;
    runDate->addWidget(dtpRunDate);
    fraRunDate = frame(QStringLiteral("Run Date:"), runDate);

    auto *row = new QHBoxLayout;
    for (QGroupBox *f : { fraTime, fraEarly, fraEvery, fraRunDate })
        row->addWidget(f);
    row->addStretch();
    auto *layout = new QVBoxLayout;
    layout->addLayout(kinds);
    layout->addLayout(row);
    layout->addWidget(dayFrames());
    return frame(QStringLiteral("Determine Schedule"), layout);
}

QWidget *frmScheduler::dayFrames()
{
    auto *days = new QGridLayout;
    for (int n = 0; n < 7; ++n) {
        chkDay[n] = new QCheckBox(kDayCaptions[n], this);
        chkDay[n]->setObjectName(QStringLiteral("chkDay%1").arg(n));
        // Monday first, Sunday last.
        const int place = (n + 6) % 7;
        // place runs from Monday = 0 to Sunday = 6. place % 4 is the row and place / 4 the column,
        // so Monday to Thursday fill the first column and Friday to Sunday the second.
        days->addWidget(chkDay[n], place % 4, place / 4);
    }
    fraOn = frame(QStringLiteral("On:"), days);

    lstDayofMonth = new QListWidget(this);
    lstDayofMonth->setObjectName(QStringLiteral("lstDayofMonth"));
    // Rows 0..29 show days 1..30 as two digits; row n becomes bit n of MonthDays in trigger().
    for (int day = 1; day <= 30; ++day)
        lstDayofMonth->addItem(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    lstMonths = new QListWidget(this);
    lstMonths->setObjectName(QStringLiteral("lstMonths"));
    lstMonths->addItems(kMonthCaptions);
    // In MultiSelection mode a click toggles one item without clearing the others.
    for (QListWidget *list : { lstDayofMonth, lstMonths }) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setFixedSize(90, 120);
    }
    auto *dayList = new QVBoxLayout;
    dayList->addWidget(lstDayofMonth);
    fraDayOfMonth = frame(QStringLiteral("Day of Mo:"), dayList);
    auto *monthList = new QVBoxLayout;
    monthList->addWidget(lstMonths);
    fraMonths = frame(QStringLiteral("In Month(s)"), monthList);

    auto *row = new QHBoxLayout;
    row->addWidget(fraOn);
    row->addWidget(fraDayOfMonth);
    row->addWidget(fraMonths);
    row->addStretch();
    row->setContentsMargins(0, 0, 0, 0);
    // A plain widget holds the three frames so that scheduleFrame can add them as one row without
    // extra margins.
    auto *holder = new QWidget;
    holder->setLayout(row);
    return holder;
}

QGroupBox *frmScheduler::jobsFrame()
{
    lxGridJobs = new QTableView(this);
    lxGridJobs->setObjectName(QStringLiteral("lxGridJobs"));
    // The fourth column, ID, holds the job's 1-based Schedule index as text, which
    // cmdRemoveJob_Click reads back.
    m_grid = new QStandardItemModel(0, 4, this);
    m_grid->setHorizontalHeaderLabels({ "Task Name", "Schedule", "Application Path", "ID" });
    lxGridJobs->setModel(m_grid);
    // The grid is read-only with single whole-row selection, so the current row alone names the
    // job.
    lxGridJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lxGridJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridJobs->setSelectionMode(QAbstractItemView::SingleSelection);
    lxGridJobs->verticalHeader()->hide();
    lxGridJobs->setWordWrap(false);
    // Widths in the ratio 2000 : 1000 : 3000 : 500, the schedule given room for its sentence.
    const int widths[] = { 150, 360, 180, 40 };
    for (int c = 0; c < 4; ++c)
        lxGridJobs->setColumnWidth(c, widths[c]);
    lxGridJobs->horizontalHeader()->setStretchLastSection(true);
    // An invalid current index gives row -1, which lxGridJobs_SelectionChanged ignores.
    connect(lxGridJobs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { lxGridJobs_SelectionChanged(current.row()); });
    auto *layout = new QVBoxLayout;
    layout->addWidget(lxGridJobs);
    return frame(QStringLiteral("Scheduled Jobs"), layout);
}

void frmScheduler::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_activated limits the position restore and the cron check to the first show; later shows
    // only run the base class.
    if (m_activated)
        return;
    m_activated = true;
    FormPosition(QStringLiteral("Load"), this);
    Form_Activate();
}

void frmScheduler::Form_Activate()
{
    const CronService service(m_service.procRoot);
    // state() is asked a second time after a start attempt. The grid is loaded only when the
    // answer is Running, so any other path leaves the job list empty.
    switch (service.state()) {
    case CronService::State::Running:
        break;
    case CronService::State::NotRunning:
        if (ShowMessage(QStringLiteral("Form_Activate"), kModule, MsgQuestion | MsgYesNo | MsgNoLog,
                GetMessage(9086), 9086)
            != AnsYes)
            return;
        startService();
        if (service.state() != CronService::State::Running)
            return;
        break;
    case CronService::State::CannotOpen:
        ShowMessage(QStringLiteral("Form_Activate"), kModule, MsgCritical | MsgNoLog,
            GetMessage(9022), 9022);
        return;
    case CronService::State::Unknown:
        ShowMessage(QStringLiteral("Form_Activate"), kModule, MsgCritical | MsgNoLog,
            GetMessage(9087), 9087);
        return;
    }
    // After loading, the kind is reset to Daily and Monday is ticked, so switching to Weekly later
    // starts with Monday.
    LoadGrid();
    optWhen[0]->setChecked(true);
    optWhen_Click(0);
    chkDay[1]->setChecked(true);
}

void frmScheduler::startService()
{
    // A non-empty start command in the Service wins. Otherwise the CronStartCommand setting is
    // used, with "systemctl start cron.service" as its default.
    const QString command = m_service.startCommand.isEmpty()
        ? App().GetSetting(QStringLiteral("Scheduler"), QStringLiteral("CronStartCommand"),
            QStringLiteral("systemctl start cron.service"))
        : m_service.startCommand;
    CronService::StartResult result;
    {
        // The wait cursor covers only the start attempt, so it is gone before the message box
        // appears.
        WaitCursor wait;
        result = CronService(m_service.procRoot).start(command, m_service.waitMs);
    }
    // Every outcome except Failed picks a catalogue message. Failed leaves id at 0 and shows the
    // exit code instead, for example "Error 5".
    long id = 0;
    QString text;
    switch (result.outcome) {
    case CronService::Outcome::Started:
        id = 282;
        break;
    case CronService::Outcome::Unknown:
        id = 290;
        break;
    case CronService::Outcome::Disabled:
        id = 8006;
        break;
    case CronService::Outcome::NeedsRights:
        id = 280;
        break;
    case CronService::Outcome::CannotReach:
        id = 8005;
        break;
    case CronService::Outcome::Failed:
        text = QStringLiteral("Error %1").arg(result.exitCode);
        break;
    }
    ShowMessage(
        QStringLiteral("Form_Activate"), kModule, MsgOk | MsgNoLog, id ? GetMessage(id) : text, id);
}

void frmScheduler::LoadGrid()
{
    // Rows are cleared before Refresh, so a failed Refresh leaves the grid empty and the error is
    // shown.
    m_grid->removeRows(0, m_grid->rowCount());
    try {
        m_schedule.Refresh();
    } catch (const ScheduleError &error) {
        showError(QStringLiteral("LoadGrid"), error);
        return;
    }
    QFileIconProvider icons;
    // id runs from 1 to Count, the numbering Schedule::Job uses, and is stored in the ID column.
    for (int id = 1; id <= m_schedule.Count(); ++id) {
        const ScheduledJob &job = m_schedule.Job(id);
        auto *name = new QStandardItem(job.Name);
        name->setIcon(icons.icon(QFileInfo(job.ApplicationName)));
        QList<QStandardItem *> row { name, new QStandardItem(job.ScheduleText()),
            new QStandardItem(job.ApplicationName), new QStandardItem(QString::number(id)) };
        // Each tooltip repeats its cell's text, because word wrap is off and long schedule
        // sentences are cut.
        for (QStandardItem *item : row)
            item->setToolTip(item->text());
        m_grid->appendRow(row);
    }
}

void frmScheduler::optWhen_Click(int index)
{
    // kKinds.value gives an empty caption for an index out of range. Index 4 (At Logon) hides the
    // time, 0 and 1 show Every with Day(s) or Week(s), 3 shows the run date, 1 the weekdays, and 2
    // the day and month lists.
    m_kind = kKinds.value(index);
    fraTime->setVisible(index != 4);
    fraEvery->setVisible(index <= 1);
    lblInterval->setText(index == 1 ? QStringLiteral("Week(s)") : QStringLiteral("Day(s)"));
    fraRunDate->setVisible(index == 3);
    fraOn->setVisible(index == 1);
    fraDayOfMonth->setVisible(index == 2);
    fraMonths->setVisible(index == 2);
}

void frmScheduler::txtApplication_Change()
{
    // Any path naming this program puts back -StatusReport; any other path clears the parameters,
    // including ones the user typed.
    if (isThisProgram(txtApplication->text())) {
        if (txtParameter->text() != QLatin1String("-StatusReport"))
            txtParameter->setText(QStringLiteral("-StatusReport"));
    } else {
        txtParameter->clear();
    }
}

void frmScheduler::cmdBrowse_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Find file to link");
    request.filterName = QStringLiteral("Programs (*)");
    request.pattern = QStringLiteral("*");
    // The dialog starts in the folder of the current path; an empty answer leaves the path as it
    // was.
    request.directory = QFileInfo(txtApplication->text()).absolutePath();
    const QString path = Ui().openFileName(request);
    if (!path.isEmpty())
        txtApplication->setText(path);
}

bool frmScheduler::checkNumberBox(QLineEdit *box)
{
    // Ranges: interval 1..99, hours 0..23, minutes 0..59, and any other box, which is the advance
    // warning, 0..99.
    if (box == txtInterval)
        return IsPosIntOK(box, 99, 1);
    if (box == txtHours)
        return IsPosIntOK(box, 23, 0);
    if (box == txtMins)
        return IsPosIntOK(box, 59, 0);
    return IsPosIntOK(box, 99, 0);
}

bool frmScheduler::eventFilter(QObject *watched, QEvent *event)
{
    // When LeftLineEdit answers a box, its range is checked here only for the message; the event
    // always goes on to QDialog.
    if (QLineEdit *box = LeftLineEdit(watched, event))
        checkNumberBox(box);
    return QDialog::eventFilter(watched, event);
}

// The entries a new job is made of, each with its own message.
bool frmScheduler::entriesAccepted()
{
    // refuse shows the message, moves focus to the field at fault and answers false, so each check
    // can return it directly.
    const auto refuse = [this](long id, QWidget *focus) {
        ShowMessage(QStringLiteral("cmdAddJob_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(id), id);
        focus->setFocus();
        return false;
    };
    // The interval is checked only for Daily and Weekly, and the time for every kind but At Logon.
    const int kind = int(kKinds.indexOf(m_kind));
    if (kind <= 1 && !checkNumberBox(txtInterval))
        return false;
    if (kind != 4 && !(checkNumberBox(txtHours) && checkNumberBox(txtMins)))
        return false;
    if (JobCommand::unfitForCron(txtApplication->text()))
        return refuse(9161, txtApplication);
    if (JobCommand::unfitForCron(txtParameter->text()))
        return refuse(9161, txtParameter);
    // trigger() is built anew for each test; with no weekday ticked its mask is 0.
    if (kind == 1 && trigger().DaysOfTheWeek == 0)
        return refuse(9166, chkDay[1]);
    if (kind == 2 && (trigger().MonthDays == 0 || trigger().Months == 0))
        return refuse(9167, lstDayofMonth);
    // A date before today is refused; today itself passes.
    if (kind == 3 && dtpRunDate->value() < Clock::today())
        return refuse(9169, dtpRunDate);
    return true;
}

JobTrigger frmScheduler::trigger() const
{
    // BeginDay is today for every kind except 1-Time Only, which takes the picker's date below.
    JobTrigger t;
    t.BeginDay = Clock::today();
    t.StartHour = txtHours->text().toInt();
    t.StartMinute = txtMins->text().toInt();
    switch (kKinds.indexOf(m_kind)) {
    case 0:
        t.TriggerType = JobTrigger::Kind::Daily;
        t.Interval = txtInterval->text().toInt();
        break;
    case 1:
        t.TriggerType = JobTrigger::Kind::Weekly;
        t.Interval = txtInterval->text().toInt();
        for (int n = 0; n < 7; ++n)
            t.DaysOfTheWeek |= chkDay[n]->isChecked() ? 1 << n : 0;
        break;
    case 2:
        t.TriggerType = JobTrigger::Kind::MonthlyDate;
        for (int n = 0; n < lstDayofMonth->count(); ++n)
            t.MonthDays |= lstDayofMonth->item(n)->isSelected() ? 1u << n : 0u;
        for (int n = 0; n < lstMonths->count(); ++n)
            t.Months |= lstMonths->item(n)->isSelected() ? 1 << n : 0;
        break;
    case 3:
        t.TriggerType = JobTrigger::Kind::Once;
        t.BeginDay = dtpRunDate->value();
        break;
    default:
        // At Logon starts from a default trigger, so its time and interval are the defaults
        // whatever the boxes hold.
        t = JobTrigger();
        t.TriggerType = JobTrigger::Kind::AtLogon;
        t.BeginDay = Clock::today();
        break;
    }
    return t;
}

ScheduledJob frmScheduler::newJob(const QString &name) const
{
    ScheduledJob job;
    job.Name = name;
    job.ApplicationName = txtApplication->text();
    // QProcess::splitCommand keeps quoted text as one parameter. The session environment is
    // captured now, when the job is made.
    job.Parameters = QProcess::splitCommand(txtParameter->text());
    job.Creator = AppTitle();
    job.environment = JobCommand::captureSession();
    job.Triggers.Add(trigger());
    return job;
}

// Asks for the job's name until it is one a job may have; false when none was given.
bool frmScheduler::askName(QString &name)
{
    for (;;) {
        // The suggested answer is the program title plus " Past Due Report". A cancelled or blank
        // answer ends the loop with false.
        const auto answer = Ui().inputBox(QStringLiteral("Type the task name"), AppTitle(),
            AppTitle() + QStringLiteral(" Past Due Report"));
        name = answer.value_or(QString()).trimmed();
        if (name.isEmpty())
            return false;
        if (fitName(name))
            return true;
        ShowMessage(QStringLiteral("cmdAddJob_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9160), 9160);
    }
}

void frmScheduler::cmdAddJob_Click()
{
    PlaySound(QStringLiteral("Add"));
    if (txtApplication->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("cmdAddJob_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9084), 9084);
        return;
    }
    if (!entriesAccepted())
        return;
    QString name;
    // The loop runs while a name is given. A taken name (9085) shows its message and asks again,
    // any other error is shown once and ends the loop, and success breaks out.
    while (askName(name)) {
        try {
            // The WaitCursor lives only in the try block, so it is reset before a catch shows its
            // message.
            WaitCursor wait;
            m_schedule.CreateTask(newJob(name));
            break;
        } catch (const ScheduleError &error) {
            if (error.message() != 9085) {
                showError(QStringLiteral("cmdAddJob_Click"), error);
                break;
            }
            ShowMessage(QStringLiteral("cmdAddJob_Click"), kModule, MsgExclamation | MsgNoLog,
                GetMessage(9085), 9085);
        }
    }
    // The grid is reloaded after success, failure or a cancelled name alike.
    LoadGrid();
}

void frmScheduler::cmdRemoveJob_Click()
{
    PlaySound(QStringLiteral("Delete"));
    const QModelIndex current = lxGridJobs->currentIndex();
    if (!current.isValid())
        return;
    // The ID column holds the 1-based index from the last LoadGrid, which Delete looks up in
    // m_schedule's current list.
    const int id = m_grid->item(current.row(), 3)->text().toInt();
    const QString name = m_grid->item(current.row(), 0)->text();
    if (ShowMessage(QStringLiteral("cmdRemoveJob_Click"), kModule,
            MsgQuestion | MsgYesNo | MsgNoLog,
            GetMessage(3404) + QLatin1Char(' ') + name + QLatin1Char('?'), 3404)
        != AnsYes)
        return;
    // An error is shown, and the grid is reloaded either way, so it reflects the schedule as it
    // now stands.
    try {
        WaitCursor wait;
        m_schedule.Delete(id);
    } catch (const ScheduleError &error) {
        showError(QStringLiteral("cmdRemoveJob_Click"), error);
    }
    LoadGrid();
}

void frmScheduler::lxGridJobs_SelectionChanged(int row)
{
    // row is 0-based while Schedule numbers from 1. Rows out of range, including -1 when nothing
    // is current, are ignored.
    if (row < 0 || row >= m_schedule.Count())
        return;
    const ScheduledJob &job = m_schedule.Job(row + 1);
    // A job with several triggers, or with a repetition within the day, gets a notice; nothing is
    // changed.
    if (job.Triggers.Count() > 1)
        ShowMessage(QStringLiteral("lxGridJobs_SelectionChanged"), kModule, MsgOk | MsgNoLog,
            GetMessage(9001), 9001);
    else if (job.Triggers.Count() == 1 && job.Triggers.Item(1).MinutesInterval > 0)
        ShowMessage(QStringLiteral("lxGridJobs_SelectionChanged"), kModule, MsgOk | MsgNoLog,
            GetMessage(9002), 9002);
}

void frmScheduler::cmdHelp_Click()
{
    ShowHelp(kHelpTopic);
}

void frmScheduler::showError(const QString &procedure, const ScheduleError &error)
{
    QString text = GetMessage(error.message());
    // The error's detail, such as a file name, follows the catalogue text only when there is one.
    if (!error.detail().isEmpty())
        text += QLatin1Char(' ') + error.detail();
    ShowMessage(procedure, kModule, MsgExclamation | MsgNoLog, text, error.message());
}

void frmScheduler::done(int result)
{
    // Every close passes through here, including Close and Escape. An advance warning outside
    // 0..99 keeps the dialog open; otherwise the value and the window position are saved first.
    if (!checkNumberBox(txtAdvanceWarning))
        return;
    App().setAdvanceWarning(txtAdvanceWarning->text().toInt());
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
