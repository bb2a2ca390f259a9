/*
 * Runs the start of a session up to a checked user. load() settles which data file to use (from
 * the settings, a file chooser or a new file), fills the name and password boxes and calls
 * openDataFile. openDataFile loops over the INI check, the database password, recovery of an
 * interrupted rewrite and the file's existence until the database is open or the run ends.
 * cmdOK_Click opens the file again if needed, then checks the entry through LoginCheck on the
 * current throttle. Every path that gives up goes through endNow, which emits endProgram once.
 */
#include "frmLogin.h"

#include "Clock.h"
#include "DataFileRecoveryNotice.h"
#include "DataFile.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "ImageList.h"
#include "LoginCheck.h"
#include "LoginThrottle.h"
#include "Messages.h"
#include "NewDataFile.h"
#include "ProcedureStack.h"
#include "ReportFailure.h"
#include "SecurityDefaults.h"
#include "SecurityForms.h"
#include "UserAccounts.h"
#include "WindowHelpers.h"
#include "Workspace.h"
#include "cApp.h"
#include "frmNewPassWord.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kModule = QStringLiteral("frmLogin");
// An installation date equal to this marks a run that has never started; firstStart replaces it
// with today.
const QDate kFirstStartMark(1950, 1, 1);
} // namespace

frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent)
    , m_ownThrottle(std::make_unique<LoginThrottle>())
    , m_throttle(m_ownThrottle.get())
{
    setObjectName(kModule);
    buildLayout();
    connect(txtUserName, &QLineEdit::returnPressed, this, [this] { txtPassWord->setFocus(); });
    connect(txtPassWord, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

frmLogin::~frmLogin() = default;

void frmLogin::buildLayout()
{
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setToolTip(QStringLiteral(
        "Enter your user ID. Normally this will be your network or computer login name"));
    txtUserName->setMaxLength(UserAccounts::MaxUserNameLength);
    txtPassWord = new QLineEdit(this);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setEchoMode(QLineEdit::Password);
    txtPassWord->setToolTip(QStringLiteral("Enter your Calidora password"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("User Name:"), this), 0, 0);
    fields->addWidget(txtUserName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    fields->addWidget(txtPassWord, 1, 1);
    fields->setColumnMinimumWidth(1, 200);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(SecurityForms::okCancelBar(QStringLiteral("LOGON"), cmdOK, cmdCancel, this));
}

void frmLogin::setThrottle(LoginThrottle *throttle)
{
    // A null throttle goes back to the window's own, so m_throttle is never null.
    m_throttle = throttle ? throttle : m_ownThrottle.get();
}

std::unique_ptr<Workspace> frmLogin::takeWorkspace()
{
    // The database belongs to the workspace being handed over, so the window keeps no pointer into
    // it; a later OK opens the file again.
    m_database = nullptr;
    return std::move(m_workspace);
}

void frmLogin::load()
{
    ProcGuard guard(QStringLiteral("Form_Load"), kModule);
    try {
        SetButtonPicture(QStringLiteral("OK"), cmdOK);
        SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
        setWindowTitle(QStringLiteral("Login ") + App().DataFile());
        ClearToolTips(this);
        cApp &app = App();
        bool created = false;
        // The file is chosen when the settings name none, or when neither the last file is to be
        // used nor the window was opened from the main form.
        if (app.DataPath().isEmpty() || app.DataFile().isEmpty()
            || (!app.UseLastFile() && !app.OpenedFromMainForm())) {
            if (!chooseDataFile())
                return;
        } else if (nothingAtTheDataFile()) {
            if (!offerNewDataFile(created))
                return;
        }
        // A file made here holds the temporary account, which the offer has named already.
        const bool first = firstStart(!created);
        // Example: a file made by the offer gives firstStart(false). On a first run the mark
        // becomes today without messages, and either way the boxes get the temporary account.
        if (first || created)
            fillTemporaryAccount();
        else
            txtUserName->setText(GetLogonName());
        openDataFile();
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("Form_Load"), e);
    }
}

bool frmLogin::firstStart(bool tellAccount)
{
    if (App().InstallationDate() != kFirstStartMark)
        return false;
    // The date is written before any message, so the account text is shown on one start only.
    App().setInstallationDate(Clock::today());
    if (!tellAccount)
        return true;
    // The account text names a password: it is shown, never written to the error log.
    const QString account = SecurityDefaults::temporaryAccountText();
    ShowMessage(QStringLiteral("Form_Load"), kModule, MsgExclamation | MsgNoLog,
        GetMessage(3420) + QLatin1Char(' ') + account, 3420);
    ShowMessage(QStringLiteral("Form_Load"), kModule, MsgCritical | MsgNoLog,
        GetMessage(3422) + QLatin1Char(' ') + account, 3422);
    return true;
}

void frmLogin::fillTemporaryAccount()
{
    txtPassWord->setText(SecurityDefaults::temporaryPassword());
    txtUserName->setText(SecurityDefaults::temporaryUserName());
}

// Neither the data file nor its INI file is where the settings point: a first start, or a
// user who never had a file.
bool frmLogin::nothingAtTheDataFile() const
{
    // Example: the settings point at a file that is gone while its INI file is still there. This
    // answers false, and openDataFile deals with the missing file instead.
    return !QFileInfo::exists(App().DataPathAndFileName())
        && !QFileInfo::exists(App().IniFileName());
}

// Offers to create a new, empty data file in the user's data folder (Yes) or to open an
// existing one (No); Cancel ends the program. created tells whether a file was made.
bool frmLogin::offerNewDataFile(bool &created)
{
    const QString path = NewDataFile::defaultPath();
    // The account text names a password: it is shown, never written to the error log.
    const QString text = GetMessage(9146) + QLatin1Char(' ') + QDir::toNativeSeparators(path)
        + QStringLiteral("\n\n") + GetMessage(3420) + QLatin1Char(' ')
        + SecurityDefaults::temporaryAccountText();
    const int answer = ShowMessage(
        QStringLiteral("Form_Load"), kModule, MsgYesNoCancel | MsgQuestion | MsgNoLog, text, 9146);
    // No moves on to the file chooser, whose own cancel ends the run.
    if (answer == AnsNo)
        return chooseDataFile();
    // Any answer other than Yes or No ends the run.
    if (answer != AnsYes) {
        endNow();
        return false;
    }
    if (!QFileInfo::exists(path))
        NewDataFile::create(path);
    const QFileInfo file(path);
    App().setDataPath(file.absolutePath());
    App().setDataFile(file.fileName());
    setWindowTitle(QStringLiteral("Login ") + App().DataFile());
    created = true;
    return true;
}

bool frmLogin::chooseDataFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select Calidora File");
    request.filterName = QStringLiteral("Calidora (*.mdb)");
    request.pattern = QStringLiteral("*.mdb");
    const QString dataFolder = QFileInfo(NewDataFile::defaultPath()).absolutePath();
    // The chooser starts in the default data folder when that folder exists, else in the program
    // folder.
    request.directory = QFileInfo::exists(dataFolder) ? dataFolder : App().ProgramFolder();
    const QString chosen = Ui().openFileName(request);
    if (chosen.isEmpty()) {
        endNow();
        return false;
    }
    const QFileInfo info(chosen);
    App().setDataPath(info.absolutePath());
    App().setDataFile(info.fileName());
    setWindowTitle(QStringLiteral("Login ") + App().DataFile());
    return true;
}

// Checks the INI file and the data file, then opens the database. A missing data file can be
// searched for, after which the checks run again on the chosen file.
bool frmLogin::openDataFile()
{
    try {
        // Each pass reads the settings again, so a file chosen in checkDataFileExists gets the
        // INI, password and recovery checks before it is opened.
        for (;;) {
            // A missing INI file either opens the new-password window or ends the run; both leave
            // this call with false.
            if (!checkIniFile())
                return false;
            // An empty stored password is either unreadable, which is asked about, or was never
            // set, in which case the default is stored and message 9035 is shown.
            if (App().DatabasePassword().isEmpty()) {
                if (DataFile::passwordUnreadable(App().IniFileName()))
                    return askForUnreadablePassword();
                App().setDatabasePassword(SecurityDefaults::defaultDatabasePassword());
                ShowMessage(QStringLiteral("Form_Load"), kModule, MsgCritical | MsgNoLog,
                    GetMessage(9035), 9035);
            }
            // Recovery runs before the existence check and before the database is opened, so a
            // cut-off compaction or password change is settled first.
            DataFileRecoveryNotice::run(App().DataPathAndFileName(), App().DatabasePassword());
            if (checkDataFileExists())
                return openDatabase();
            // A No to message 9036 or a cancelled choice has ended the run; otherwise another file
            // was chosen and the loop checks it.
            if (m_ended)
                return false;
        }
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("Form_Load"), e);
    }
    return false;
}

// The INI file holds a password that cannot be read: it is the only stored copy, so it is
// left as it is. A user who knows the password types it in the new-password window, which
// stores it again only once it has opened the data file.
bool frmLogin::askForUnreadablePassword()
{
    const QString text
        = GetMessage(9180) + QStringLiteral("\n\n") + QDir::toNativeSeparators(App().IniFileName());
    const int answer = ShowMessage(
        QStringLiteral("Form_Load"), kModule, MsgOkCancel | MsgCritical | MsgNoLog, text, 9180);
    // The new-password window stays open after this returns false; its passwordChanged signal runs
    // openDataFile again.
    if (answer == AnsOk)
        openNewPasswordWindow();
    else
        endNow();
    return false;
}

bool frmLogin::checkIniFile()
{
    const QString ini = App().IniFileName();
    if (!ini.isEmpty() && QFileInfo::exists(ini))
        return true;
    const int answer = ShowMessage(QStringLiteral("Form_Load"), kModule,
        MsgOkCancel | MsgQuestion | MsgNoLog, GetMessage(9034), 9034);
    if (answer == AnsOk)
        openNewPasswordWindow();
    else
        endNow();
    return false;
}

// False when the data file is missing; a Yes to message 9036 then chooses another file.
bool frmLogin::checkDataFileExists()
{
    if (QFileInfo::exists(App().DataPathAndFileName()))
        return true;
    const int answer = ShowMessage(QStringLiteral("Form_Load"), kModule,
        MsgYesNo | MsgCritical | MsgNoLog, GetMessage(9036), 9036);
    if (answer == AnsYes)
        chooseDataFile();
    else
        endNow();
    return false;
}

bool frmLogin::openDatabase()
{
    // Whatever was open before is dropped first, so a failed or refused open leaves no database
    // behind.
    m_database = nullptr;
    m_workspace.reset();
    auto workspace = Workspace::createWorkspace();
    Database &db
        = workspace->openDatabase(App().DataPathAndFileName(), false, false, App().dbPassWord());
    // The new workspace is kept only when the file has the expected format; an older file ends the
    // run after the mail offer.
    if (!SecurityDefaults::IsData2Point5(db)) {
        askAboutEmail();
        return false;
    }
    m_workspace = std::move(workspace);
    m_database = &db;
    return true;
}

void frmLogin::askAboutEmail()
{
    const int answer = ShowMessage(QStringLiteral("AskAboutEmail"), kModule,
        MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(9023), 9023);
    // The mail link is offered, but the run ends whatever the answer.
    if (answer == AnsYes)
        Run(SecurityDefaults::conversionMailto());
    endNow();
}

void frmLogin::openNewPasswordWindow()
{
    auto *window = new frmNewPassWord(nullptr, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &frmNewPassWord::passwordChanged, this, [this] {
        // Only while no database is open, so a database opened in the meantime is not opened
        // twice.
        if (!m_database)
            openDataFile();
    });
    window->show();
}

void frmLogin::cmdOK_Click()
{
    // Enter in the password box reaches this slot even while OK is held off, so the button's state
    // is checked here.
    if (!cmdOK->isEnabled())
        return;
    PlaySound(QStringLiteral("Click"));
    ProcGuard guard(QStringLiteral("cmdOK"), kModule);
    try {
        // If no database is open, for example after takeWorkspace, the file is opened first; if
        // that fails, nothing is checked.
        if (!m_database && !openDataFile())
            return;
        UserAccounts accounts(*m_database);
        LoginCheck check(accounts, *m_throttle, QStringLiteral("cmdOK"), kModule);
        const QString name = txtUserName->text();
        const LoginCheck::Result result = check.check(name, txtPassWord->text());
        switch (result.outcome) {
        case LoginCheck::Outcome::Ok:
            // The identity is stored before loggedIn, so handlers already see the user. done()
            // closes the window without reject(), so endProgram is not emitted.
            LoginCheck::storeIdentity(result.user);
            emit loggedIn();
            if (onLoggedIn)
                onLoggedIn();
            done(QDialog::Accepted);
            return;
        case LoginCheck::Outcome::Waiting:
            // The waiting outcome shows no message; OK is held off below for the remaining wait.
            break;
        case LoginCheck::Outcome::UnknownUser:
        case LoginCheck::Outcome::WrongPassword:
            SecurityForms::refuse(
                txtPassWord, QStringLiteral("cmdOK"), LoginCheck::RefusedMessage, MsgCritical);
            break;
        case LoginCheck::Outcome::NoPassword:
            SecurityForms::refuse(txtPassWord, QStringLiteral("cmdOK"),
                LoginCheck::NoPasswordMessage, MsgExclamation);
            break;
        }
        // Every refusal ends here, holding OK off for the wait the throttle now gives this name.
        SecurityForms::holdOff(cmdOK, m_throttle->waitMilliseconds(name));
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("cmdOK"), e);
    }
}

void frmLogin::cmdCancel_Click()
{
    PlaySound(QStringLiteral("Click"));
    reject();
}

void frmLogin::reject()
{
    // Cancel and closing the window both come through here, so either one ends the program.
    endNow();
    QDialog::reject();
}

void frmLogin::endNow()
{
    // This guard means endProgram is emitted at most once, however many paths end the run; m_ended
    // also stops openDataFile's loop.
    if (m_ended)
        return;
    m_ended = true;
    emit endProgram();
}
