/*
 * Asks for an administrator's name and password over the options window. Once LoginCheck accepts
 * them and the account's level is Administrator, it calls the options window's bar-security
 * function with true and closes. Each try runs through a LoginCheck built on the shared throttle,
 * so refusals here and elsewhere share one count and one wait. A wrong entry keeps the window open
 * with OK held off; a valid account that is not an administrator closes it.
 */
#include "frmAdminOverride.h"

#include "Helpers.h"
#include "ImageList.h"
#include "LoginCheck.h"
#include "LoginThrottle.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "ReportFailure.h"
#include "SecurityForms.h"
#include "SecurityLevels.h"
#include "WindowHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kModule = QStringLiteral("frmAdminOverride");
} // namespace

// The options window is both parent and icon source; it may be null, which leaves the default
// icon.
frmAdminOverride::frmAdminOverride(Database &db, LoginThrottle &throttle,
    std::function<void(bool)> barSecurity, QWidget *optionsWindow)
    : QDialog(optionsWindow)
    , m_db(db)
    , m_barSecurity(std::move(barSecurity))
    , m_throttle(&throttle)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Adminstrator's Override"));
    setModal(true);
    if (optionsWindow)
        setWindowIcon(optionsWindow->windowIcon());
    buildLayout();
    SetButtonPicture(QStringLiteral("OK"), cmdOK);
    SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
    ClearToolTips(this);
    MakeTopmost(this, true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAdminOverride::cmdOK_Click);
    connect(txtPassWord, &QLineEdit::returnPressed, this, &frmAdminOverride::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Click"));
        reject();
    });
}

frmAdminOverride::~frmAdminOverride() = default;

void frmAdminOverride::buildLayout()
{
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setToolTip(QStringLiteral("If you are an administrator, enter your user name"));
    // The name box holds no more than an account name can, as UserAccounts sets it.
    txtUserName->setMaxLength(UserAccounts::MaxUserNameLength);
    txtUserName->setMinimumWidth(200);
    txtPassWord = new QLineEdit(this);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setEchoMode(QLineEdit::Password);
    txtPassWord->setToolTip(QStringLiteral("If you are an administrator, enter your password"));

    auto *fields = new QFormLayout;
    auto *nameLabel = new QLabel(QStringLiteral("&User Name:"), this);
    nameLabel->setBuddy(txtUserName);
    auto *passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    passwordLabel->setBuddy(txtPassWord);
    fields->addRow(nameLabel, txtUserName);
    fields->addRow(passwordLabel, txtPassWord);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(
        SecurityForms::okCancelBar(QStringLiteral("ADMINOVERRIDE"), cmdOK, cmdCancel, this));
}

int frmAdminOverride::stepUpPixels() const
{
    return qRound(1100.0 / 1440.0 * logicalDpiY());
}

void frmAdminOverride::cmdOK_Click()
{
    // Enter in the password box still reaches this slot while OK is held off, so the button's
    // state is checked here.
    if (!cmdOK->isEnabled())
        return;
    PlaySound(QStringLiteral("Click"));
    ProcGuard guard(QStringLiteral("cmdOK"), kModule);
    try {
        // The window moves up by stepUpPixels before every check, whatever its outcome; at 96 dots
        // per inch that is 73 pixels.
        move(x(), y() - stepUpPixels());
        UserAccounts accounts(m_db);
        LoginCheck check(accounts, *m_throttle, QStringLiteral("cmdOK"), kModule);
        const QString name = txtUserName->text();
        const LoginCheck::Result result = check.check(name, txtPassWord->text());
        switch (result.outcome) {
        // OK is held off for the wait the check reports.
        case LoginCheck::Outcome::Waiting:
            SecurityForms::holdOff(cmdOK, result.waitMilliseconds);
            return;
        case LoginCheck::Outcome::UnknownUser:
        case LoginCheck::Outcome::WrongPassword:
            SecurityForms::refuse(
                txtPassWord, QStringLiteral("cmdOK"), LoginCheck::RefusedMessage, MsgExclamation);
            // After a refusal, the throttle's current wait for this name decides how long OK stays
            // off.
            SecurityForms::holdOff(cmdOK, m_throttle->waitMilliseconds(name));
            return;
        case LoginCheck::Outcome::NoPassword:
            SecurityForms::refuse(txtPassWord, QStringLiteral("cmdOK"),
                LoginCheck::NoPasswordMessage, MsgExclamation);
            SecurityForms::holdOff(cmdOK, m_throttle->waitMilliseconds(name));
            return;
        case LoginCheck::Outcome::Ok:
            break;
        }
        // A valid account without administrator rights closes the window after message 9007; the
        // override is not applied.
        if (result.user.securityLevel != SecurityLevelText::Administrator) {
            ShowMessage(QStringLiteral("cmdOK"), QStringLiteral("Empty"), MsgExclamation | MsgNoLog,
                GetMessage(9007), 9007);
            reject();
            return;
        }
        // The flag is set before accept(), so the options window is unlocked by the time the
        // dialog's result arrives.
        if (m_barSecurity)
            m_barSecurity(true);
        accept();
    } catch (const std::exception &e) {
        // A failure is reported and the window stays open.
        ReportFailure(QStringLiteral("cmdOK"), e);
    }
}
