/*
 * Builds and runs the notification dialog. The constructor builds the controls and wires the
 * grid's address callback to RequestUpdate. It also wires the notifier's signals to the status
 * list, the progress bar and the end handlers. It then starts the mail component, loads the saved
 * settings and the grid, and only after that starts watching for edits. Send and Test both go
 * through send, which disables the buttons, gathers the settings and checked rows into a
 * NotificationJob, and hands it to the notifier; sendEnded re-enables the buttons. m_loading
 * suppresses change tracking while settings are written into controls, and m_changed decides
 * whether closing asks to save.
 */
#include "frmNotifyCustodian.h"

#include "AuditedChange.h"
#include "Clock.h"
#include "CustodianGridModel.h"
#include "CustodianList.h"
#include "CustodianNotifier.h"
#include "Database.h"
#include "DatePicker.h"
#include "Email.h"
#include "ErrorMessage.h"
#include "Helpers.h"
#include "InputChecks.h"
#include "MailAccount.h"
#include "Messages.h"
#include "NotificationCounts.h"
#include "PictureButton.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
const QString kModule = QStringLiteral("frmNotifyCustodian");
constexpr int kTextLimit = 254;
} // namespace

frmNotifyCustodian::frmNotifyCustodian(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_email(new Email(this))
    , m_notifier(new CustodianNotifier(*m_email, this))
    , m_grid(new CustodianGridModel(this))
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Notify Custodians by Email"));
    buildControls();
    // The grid only asks here: RequestUpdate validates and stores the address, and the grid takes
    // it into the row only when this answers true.
    m_grid->storeAddress
        = [this](int row, const QString &address) { return RequestUpdate(row, address); };
    connect(m_grid, &CustodianGridModel::countsChanged, this, &frmNotifyCustodian::showCounts);
    connect(m_notifier, &CustodianNotifier::statusLine, this, &frmNotifyCustodian::addStatus);
    connect(m_notifier, &CustodianNotifier::progress, pgbSent, &QProgressBar::setValue);
    connect(m_notifier, &CustodianNotifier::failed, this, &frmNotifyCustodian::sendFailed);
    connect(m_notifier, &CustodianNotifier::finished, this, &frmNotifyCustodian::sendEnded);
    // watchChanges comes after loading, so the values written at start-up are not counted as
    // edits.
    startUp();
    loadSettings();
    LoadGrid();
    watchChanges();
}

frmNotifyCustodian::~frmNotifyCustodian()
{
    // Stops a run in progress before the notifier and the mail component, both children of this
    // dialog, are destroyed.
    m_notifier->stop();
}

bool frmNotifyCustodian::isSending() const
{
    return m_notifier->isRunning();
}

void frmNotifyCustodian::buildControls()
{
    auto *left = new QVBoxLayout;
    // Stretch 3 to 2 gives the grid three fifths of the left column's height.
    left->addWidget(buildGridFrame(), 3);
    left->addWidget(buildStatusFrame(), 2);
    auto *right = new QVBoxLayout;
    right->addWidget(buildMessageFrame());
    right->addWidget(buildPropertiesFrame());
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buildButtons());
    resize(980, 640);
}

QGroupBox *frmNotifyCustodian::buildGridFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Action Items Due Between Now and"), this);
    dtpNowThrough = new DatePicker(frame);
    dtpNowThrough->setObjectName(QStringLiteral("dtpNowThrough"));
    dtpNowThrough->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    // Today is only a first value; loadSettings replaces it with today plus the saved day count.
    dtpNowThrough->setValue(Clock::today());
    lxGridCustodians = new QTableView(frame);
    lxGridCustodians->setObjectName(QStringLiteral("lxGridCustodians"));
    lxGridCustodians->setModel(m_grid);
    lxGridCustodians->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridCustodians->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key can start an edit, but only the EmailAddress column is flagged editable, so edits
    // reach setData only there.
    lxGridCustodians->setEditTriggers(QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    lxGridCustodians->verticalHeader()->hide();
    lxGridCustodians->horizontalHeader()->setSectionsMovable(false);
    lxGridCustodians->horizontalHeader()->setStretchLastSection(true);
    lxGridCustodians->setColumnWidth(CustodianGridModel::Name, 150);
    lxGridCustodians->setColumnWidth(CustodianGridModel::Items, 60);
    lblEmailsToSend = new QLabel(frame);
    lblEmailsToSend->setObjectName(QStringLiteral("lblEmailsToSend"));
    lblEmailMissing = new QLabel(frame);
    lblEmailMissing->setObjectName(QStringLiteral("lblEmailMissing"));
    lblEmailMissing->setStyleSheet(QStringLiteral("color: red;"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(dtpNowThrough, 0, Qt::AlignLeft);
    layout->addWidget(lxGridCustodians);
    layout->addWidget(lblEmailsToSend);
    layout->addWidget(lblEmailMissing);
    return frame;
}

QGroupBox *frmNotifyCustodian::buildStatusFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Command Status Window"), this);
    lstStatus = new QListWidget(frame);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setUniformItemSizes(true); // a long run adds thousands of lines
    pgbSent = new QProgressBar(frame);
    pgbSent->setObjectName(QStringLiteral("pgbSent"));
    // The range 0 to 100 matches the percentages the notifier emits.
    pgbSent->setRange(0, 100);
    pgbSent->setValue(0);
    // send shows the bar, and Reset hides it again.
    pgbSent->hide();
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(lstStatus);
    layout->addWidget(pgbSent);
    return frame;
}

QLineEdit *frmNotifyCustodian::lineEdit(const char *name, bool masked)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

QPlainTextEdit *frmNotifyCustodian::messageBox(const char *name)
{
    auto *box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedHeight(64);
    // Every change is checked against the length limit and for apostrophes, except while settings
    // are loading.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { checkMessageText(box); });
    return box;
}

QGroupBox *frmNotifyCustodian::buildMessageFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Email Message Configuration"), this);
    txtFromName = lineEdit("txtFromName");
    txtFromEmail = lineEdit("txtFromEmail");
    txtCcName = lineEdit("txtCcName");
    txtCc = lineEdit("txtCc");
    txtSubject = lineEdit("txtSubject");
    txtMsg = messageBox("txtMsg");
    txtReportText = messageBox("txtReportText");
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("From Name:"), txtFromName);
    form->addRow(QStringLiteral("From Email:"), txtFromEmail);
    form->addRow(QStringLiteral("CC Name:"), txtCcName);
    form->addRow(QStringLiteral("CC Email:"), txtCc);
    form->addRow(QStringLiteral("Subject:"), txtSubject);
    form->addRow(QStringLiteral("Email Message:"), txtMsg);
    form->addRow(QStringLiteral("Report Text:"), txtReportText);
    return frame;
}

QGroupBox *frmNotifyCustodian::buildPropertiesFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Email Properties Configuration"), this);
    txtServer = lineEdit("txtServer");
    spnPort = new QSpinBox(frame);
    spnPort->setObjectName(QStringLiteral("spnPort"));
    spnPort->setRange(1, 65535);
    spnPort->setToolTip(
        QStringLiteral("25 for relaying, 587 for submission, 465 for TLS from the start."));
    spnTimeout = new QSpinBox(frame);
    spnTimeout->setObjectName(QStringLiteral("spnTimeout"));
    // The time-out runs from 5 seconds to one hour.
    spnTimeout->setRange(5, 3600);
    spnTimeout->setSuffix(QStringLiteral(" s"));
    chkLoginWithoutTls
        = new QCheckBox(QStringLiteral("Allow login without TLS for this server"), frame);
    chkLoginWithoutTls->setObjectName(QStringLiteral("chkLoginWithoutTls"));
    txtUserName = lineEdit("txtUserName");
    txtPassword = lineEdit("txtPassword", true);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(spnPort);
    portRow->addWidget(new QLabel(QStringLiteral("Time-out:"), frame));
    portRow->addWidget(spnTimeout);
    portRow->addStretch();

    auto *priority = new QGroupBox(QStringLiteral("Priority"), frame);
    auto *priorityRow = new QHBoxLayout(priority);
    m_priorityGroup = new QButtonGroup(this);
    const QStringList priorities
        = { QStringLiteral("High"), QStringLiteral("Normal"), QStringLiteral("Low") };
    for (int i = 0; i < 3; ++i) {
        // The ids are 1, 3 and 5 for High, Normal and Low; the same number indexes optPriority and
        // is what settingsFromControls stores.
        const int level = 1 + 2 * i;
        optPriority[level] = new QRadioButton(priorities.at(i), priority);
        optPriority[level]->setObjectName(QStringLiteral("optPriority%1").arg(level));
        m_priorityGroup->addButton(optPriority[level], level);
        priorityRow->addWidget(optPriority[level]);
    }
    chkReceipt = new QCheckBox(QStringLiteral("Request Read Receipt"), frame);
    chkReceipt->setObjectName(QStringLiteral("chkReceipt"));
    auto *format = new QGroupBox(QStringLiteral("Report Format:"), frame);
    auto *formatRow = new QHBoxLayout(format);
    m_formatGroup = new QButtonGroup(this);
    const QStringList formats = { QStringLiteral("PDF"), QStringLiteral("Excel"),
        QStringLiteral("MS Word"), QStringLiteral("Text") };
    for (int i = 0; i < 4; ++i) {
        optReportFormat[i] = new QRadioButton(formats.at(i), format);
        optReportFormat[i]->setObjectName(QStringLiteral("optReportFormat%1").arg(i));
        // Ids 0 to 3 follow the order in which the notifier's exportFormat maps to PDF, Excel,
        // Word and Text.
        m_formatGroup->addButton(optReportFormat[i], i);
        formatRow->addWidget(optReportFormat[i]);
    }
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("SMTP Server:"), txtServer);
    form->addRow(QStringLiteral("Port:"), portRow);
    form->addRow(QString(), chkLoginWithoutTls);
    form->addRow(QStringLiteral("User Name:"), txtUserName);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    form->addRow(priority);
    form->addRow(QString(), chkReceipt);
    form->addRow(format);
    return frame;
}

QWidget *frmNotifyCustodian::buildButtons()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CUSTODIAN_BAR"));
    cmdSend = PictureButton(
        bar, QStringLiteral("&Send"), QStringLiteral("cmdSend"), QStringLiteral("EMAIL"));
    cmdTest = PictureButton(bar, QStringLiteral("&Test"), QStringLiteral("cmdTest"),
        QStringLiteral("TEST"), QStringLiteral("Send every message to the sender's own address."));
    cmdReset = PictureButton(bar, QStringLiteral("&Reset"), QStringLiteral("cmdReset"),
        QStringLiteral("REFRESH"), QStringLiteral("Set form to the values most recently saved."));
    cmdClose = PictureButton(
        bar, QStringLiteral("&Close"), QStringLiteral("cmdClose"), QStringLiteral("CLOSE"));
    connect(cmdSend, &QPushButton::clicked, this, &frmNotifyCustodian::cmdSend_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmNotifyCustodian::cmdTest_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmNotifyCustodian::cmdReset_Click);
    // Close goes through reject, so done runs, and done stops any run and may ask to save.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cmdSend);
    row->addWidget(cmdTest);
    row->addWidget(cmdReset);
    row->addStretch();
    row->addWidget(cmdClose);
    return bar;
}

// Text boxes, check boxes, the options and the account numbers mark the settings changed;
// the date does not (it is saved with them, or not at all).
void frmNotifyCustodian::watchChanges()
{
    // Changes made while m_loading is set, such as those made by loadSettings, are ignored.
    const auto changed = [this] {
        if (!m_loading)
            m_changed = true;
    };
    for (QLineEdit *box : { txtFromName, txtFromEmail, txtCcName, txtCc, txtSubject, txtServer,
             txtUserName, txtPassword })
        connect(box, &QLineEdit::textChanged, this, changed);
    for (QPlainTextEdit *box : { txtMsg, txtReportText })
        connect(box, &QPlainTextEdit::textChanged, this, changed);
    for (QCheckBox *box : { chkReceipt, chkLoginWithoutTls })
        connect(box, &QCheckBox::toggled, this, changed);
    for (QSpinBox *box : { spnPort, spnTimeout })
        connect(box, &QSpinBox::valueChanged, this, changed);
    // idToggled fires for the button turned off as well as the one turned on; either way the form
    // counts as changed.
    connect(m_priorityGroup, &QButtonGroup::idToggled, this, changed);
    connect(m_formatGroup, &QButtonGroup::idToggled, this, changed);
}

void frmNotifyCustodian::startUp()
{
    QString errorText;
    // If the mail component does not start, its error is shown and the start-up message is
    // skipped, but the dialog still opens.
    if (m_email->StartUp(errorText) != 100) {
        addStatus(QStringLiteral("START ERROR: ") + errorText);
        return;
    }
    addStatus(GetMessage(3307));
}

void frmNotifyCustodian::loadSettings()
{
    m_loading = true;
    MailAccount account;
    account.server = m_email->DefServer();
    account.displayName = m_email->DefFrom();
    account.email = m_email->DefEmail();
    // The mail component's default server, sender name and address are passed to load along with
    // the saved values.
    const NotificationSettings s = NotificationSettings::load(account);
    txtServer->setText(s.server);
    txtFromEmail->setText(s.senderEmail);
    txtFromName->setText(s.senderName);
    txtUserName->setText(s.userName);
    txtPassword->setText(s.password);
    txtMsg->setPlainText(s.message);
    txtCc->setText(s.ccEmail);
    txtCcName->setText(s.ccName);
    txtSubject->setText(s.subject);
    txtReportText->setPlainText(s.reportText);
    optPriority[s.priority]->setChecked(true);
    chkReceipt->setChecked(s.receipt);
    // A saved format outside 0 to 3 is pulled into range; for example, 7 selects Text and -1
    // selects PDF.
    optReportFormat[std::clamp(s.reportFormat, 0, 3)]->setChecked(true);
    spnPort->setValue(s.port);
    spnTimeout->setValue(s.timeoutSeconds);
    chkLoginWithoutTls->setChecked(s.allowLoginWithoutTls);
    // The date is rebuilt from the saved day count, so it moves forward with today.
    dtpNowThrough->setValue(Clock::today().addDays(NotificationSettings::nowThroughDays()));
    m_loading = false;
    // Cleared after m_loading is reset, so change tracking starts from a clean state.
    m_changed = false;
}

NotificationSettings frmNotifyCustodian::settingsFromControls() const
{
    NotificationSettings s;
    // The account and sender fields are trimmed; the CC fields, the subject and the two texts are
    // kept as typed.
    s.server = txtServer->text().trimmed();
    s.senderName = txtFromName->text().trimmed();
    s.senderEmail = txtFromEmail->text().trimmed();
    s.userName = txtUserName->text().trimmed();
    s.password = txtPassword->text().trimmed();
    s.message = txtMsg->toPlainText();
    s.ccName = txtCcName->text();
    s.ccEmail = txtCc->text();
    s.subject = txtSubject->text();
    s.reportText = txtReportText->toPlainText();
    // With no priority chosen, checkedId is -1 and Normal (3) is used; likewise, no chosen format
    // gives 0, which is PDF.
    s.priority = m_priorityGroup->checkedId() > 0 ? m_priorityGroup->checkedId() : 3;
    s.receipt = chkReceipt->isChecked();
    s.reportFormat = std::max(0, m_formatGroup->checkedId());
    s.port = spnPort->value();
    s.timeoutSeconds = spnTimeout->value();
    s.allowLoginWithoutTls = chkLoginWithoutTls->isChecked();
    return s;
}

void frmNotifyCustodian::LoadGrid()
{
    try {
        m_grid->setRows(CustodianList::load(m_db, dtpNowThrough->value()));
    } catch (const std::exception &error) {
        // On failure setRows is never reached, so countsChanged does not fire and the labels are
        // redrawn here.
        PresentError(AuditedChange::describe(QStringLiteral("LoadGrid"), error));
        showCounts();
    }
}

void frmNotifyCustodian::showCounts()
{
    lblEmailsToSend->setText(NotificationCounts::toSend(
        m_grid->checkedCount(), m_grid->rowCount(), dtpNowThrough->value()));
    lblEmailMissing->setText(NotificationCounts::missing(m_grid->missingCount()));
}

// An address typed into the grid: refused with a message when it is not one address, else
// stored with its audit row.
bool frmNotifyCustodian::RequestUpdate(int row, const QString &address)
{
    // A non-zero result is a message number, shown with GetMessage and returned to the grid as a
    // refusal.
    const long problem = CustodianList::addressProblem(address);
    if (problem != 0) {
        ShowMessage(QStringLiteral("RequestUpdate"), kModule, MsgExclamation | MsgNoLog,
            address + QStringLiteral(": ") + GetMessage(problem), problem);
        return false;
    }
    try {
        // The result decides whether the grid row takes the address; an exception counts as a
        // refusal.
        return CustodianList::storeAddress(m_db, m_grid->row(row).name, address);
    } catch (const std::exception &error) {
        PresentError(AuditedChange::describe(QStringLiteral("RequestUpdate"), error));
        return false;
    }
}

void frmNotifyCustodian::addStatus(const QString &text)
{
    lstStatus->addItem(text);
    // Keeps the newest line in view during a long run.
    lstStatus->scrollToBottom();
}

void frmNotifyCustodian::checkMessageText(QPlainTextEdit *box)
{
    if (m_loading)
        return;
    // Text over 254 characters is cut to its first 254, and the cursor goes to the end.
    if (box->toPlainText().size() > kTextLimit) {
        LimitLength(kTextLimit, box);
        box->setPlainText(box->toPlainText().left(kTextLimit));
        box->moveCursor(QTextCursor::End);
        MarkInvalid(box, false);
    }
    StripApostrophes(box);
}

void frmNotifyCustodian::cmdSend_Click()
{
    send(false);
}

void frmNotifyCustodian::cmdTest_Click()
{
    send(true);
}

void frmNotifyCustodian::send(bool test)
{
    // A click while a run is going does nothing; the buttons are also disabled below.
    if (m_notifier->isRunning())
        return;
    PlaySound(QStringLiteral("Click"));
    // The status list turns green on black for the run; Reset restores the default palette.
    QPalette sending = lstStatus->palette();
    sending.setColor(QPalette::Base, Qt::black);
    sending.setColor(QPalette::Text, QColor(0, 255, 0));
    lstStatus->setPalette(sending);
    // Matches the first progress value the notifier emits.
    pgbSent->setValue(5);
    pgbSent->show();
    cmdSend->setEnabled(false);
    cmdTest->setEnabled(false);
    setCursor(Qt::WaitCursor);
    NotificationJob job;
    job.settings = settingsFromControls();
    job.through = dtpNowThrough->value();
    job.test = test;
    // Only checked rows are sent, and a row can be checked only when it has an address.
    job.custodians = m_grid->checkedRows();
    job.dataFile = m_db.path();
    job.databasePassword = QStringLiteral("\n") + Database::passwordFromConnect(App().dbPassWord());
    job.companyName = App().CompanyName();
    m_notifier->start(job);
}

void frmNotifyCustodian::sendFailed(const QString &errorText)
{
    unsetCursor();
    // The notifier emits failed before finished, so this message comes before sendEnded re-enables
    // the buttons.
    ShowMessage(QStringLiteral("cmdSend_Click"), kModule, MsgCritical | MsgNoLog, errorText, 0);
}

void frmNotifyCustodian::sendEnded()
{
    unsetCursor();
    cmdSend->setEnabled(true);
    cmdTest->setEnabled(true);
    emit sendFinished();
}

void frmNotifyCustodian::cmdReset_Click()
{
    // Stopping a running notifier emits finished, so sendEnded has restored the buttons before the
    // form reloads.
    m_notifier->stop();
    m_email->ResetEmail();
    lstStatus->clear();
    lstStatus->setPalette(QPalette());
    addStatus(GetMessage(3307));
    // loadSettings clears m_changed; the grid rows are kept and only the count labels are redrawn.
    loadSettings();
    showCounts();
    pgbSent->hide();
    pgbSent->setValue(0);
}

void frmNotifyCustodian::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The saved position is restored on the first show only.
    if (!m_positioned) {
        m_positioned = true;
        FormPosition(QStringLiteral("Load"), this);
    }
}

void frmNotifyCustodian::done(int result)
{
    // Every close path comes through here, so a run still going is stopped before the save
    // question.
    m_notifier->stop();
    m_email->Disconnect();
    if (m_changed)
        askToSave();
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}

void frmNotifyCustodian::askToSave()
{
    const int answer = ShowMessage(QStringLiteral("cmdClose_Click"), kModule,
        MsgQuestion | MsgYesNo | MsgNoLog, GetMessage(3306), 3306);
    // Any answer but Yes saves nothing and leaves m_changed set.
    if (answer != AnsYes)
        return;
    settingsFromControls().save();
    // The date is stored as days from today and is never negative: a date three days ahead saves
    // 3, and a past date saves 0.
    NotificationSettings::saveNowThroughDays(
        std::max<qint64>(0, Clock::today().daysTo(dtpNowThrough->value())));
    m_changed = false;
}
