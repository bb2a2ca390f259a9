/*
 * Takes an old, a new and a repeated password and changes the data file's password through
 * DataFilePassword::change. PasswordRule checks the new pair first, and only an accepted pair
 * reaches the change. Only a change that does not throw shows message 975, emits passwordChanged
 * and closes the window. The database may be null, as when the log-in window opens this before any
 * file is open.
 */
#include "frmNewPassWord.h"

#include "DataFilePassword.h"
#include "Helpers.h"
#include "ImageList.h"
#include "Messages.h"
#include "PasswordRule.h"
#include "ProcedureStack.h"
#include "ReportFailure.h"
#include "SecurityForms.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The database is kept as given and passed to the change along with the settings' data file path.
frmNewPassWord::frmNewPassWord(Database *database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("frmNewPassWord"));
    setWindowTitle(QStringLiteral("Change database password"));
    buildLayout();
    SetButtonPicture(QStringLiteral("OK"), cmdOk);
    SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
    ClearToolTips(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmNewPassWord::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Click"));
        reject();
    });
}

// Every box is masked, the old password too: a database password is never shown.
QLineEdit *frmNewPassWord::passwordBox(const QString &name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    // PasswordRule's maximum length limits the old-password box too.
    box->setMaxLength(PasswordRule::MaximumLength);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

void frmNewPassWord::buildLayout()
{
    txtOldPassWord = passwordBox(QStringLiteral("txtOldPassWord"));
    txtNewPassWord = passwordBox(QStringLiteral("txtNewPassWord"));
    txtVerifyPassWord = passwordBox(QStringLiteral("txtVerifyPassWord"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Old Password:"), txtOldPassWord);
    fields->addRow(QStringLiteral("New Password:"), txtNewPassWord);
    fields->addRow(QStringLiteral("Verify Password:"), txtVerifyPassWord);
    txtOldPassWord->setMinimumWidth(200);

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(
        SecurityForms::commandBar(QStringLiteral("NEW_PASSWORD"), { cmdOk, cmdCancel }, this));
}

void frmNewPassWord::cmdOk_Click()
{
    PlaySound(QStringLiteral("Click"));
    ProcGuard guard(QStringLiteral("cmdOk_Click"), objectName());
    // A refused pair shows its message and leaves the window open with the entries as typed.
    if (!SecurityForms::verifyPassword(txtNewPassWord->text(), txtVerifyPassWord->text()))
        return;
    try {
        // The verify box's text is passed as the new password; verifyPassword has already required
        // it to match the new box.
        DataFilePassword::change(m_database, App().DataPathAndFileName(), txtOldPassWord->text(),
            txtVerifyPassWord->text());
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("cmdOk_Click"), e);
        // On failure the window stays open for another try.
        return;
    }
    ShowMessage(
        QStringLiteral("cmdOk_Click"), objectName(), MsgOk | MsgNoLog, GetMessage(975), 975);
    // The signal comes before accept(), so a listener such as the log-in window acts while this
    // window is still open.
    emit passwordChanged();
    accept();
}
