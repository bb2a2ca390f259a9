/*
 * Runs the user-administration dialog in one of two modes chosen by the tag: full editing of every
 * account, or only the logged-in user's own record, with just the password boxes and Update
 * active. activate() loads m_users from UserAccounts and mirrors it row by row in lstUsers, and
 * DisplayRecord() copies one record into m_shown and the boxes. Adding puts a pending name at the
 * end of the list, one row past m_users, until DataAction() saves it through UserAdministration
 * and appends the result. m_loading silences the list's row-change handler while the code itself
 * moves rows, and m_passwordTouched decides whether the password boxes take part in validation and
 * saving.
 */
#include "frmUsers.h"

#include "Helpers.h"
#include "ImageList.h"
#include "LoginCheck.h"
#include "LoginThrottle.h"
#include "Messages.h"
#include "PasswordRule.h"
#include "ProcedureStack.h"
#include "ReportFailure.h"
#include "SecurityForms.h"
#include "SecurityLevels.h"
#include "UserAdministration.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Stands for the stored password in both boxes; its characters cannot be part of a password,
// so text typed after it is refused rather than saved.
const QString kStoredPassword = QString(8, QChar(0x2022));

// A null field, such as a missing full name or employee number, shows as an empty string.
QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

frmUsers::frmUsers(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_throttle(std::make_unique<LoginThrottle>())
{
    setObjectName(QStringLiteral("frmUsers"));
    setWindowTitle(QStringLiteral("Users and Passwords"));
    buildLayout();
    SetButtonPicture(QStringLiteral("DELETE"), cmdRemove);
    SetButtonPicture(QStringLiteral("ADD"), cmdAdd);
    SetButtonPicture(QStringLiteral("UPDATE"), cmdUpdate);
    SetButtonPicture(QStringLiteral("CLOSE"), cmdExit);
    connect(lstUsers, &QListWidget::currentRowChanged, this, [this] { lstUsers_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmUsers::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmUsers::cmdUpdate_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmUsers::cmdRemove_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Click"));
        close();
    });
    // textEdited fires only for the user's own typing, not for setText, so DisplayRecord putting
    // the placeholder back does not count as a password change.
    for (int i = 0; i < 2; ++i) {
        txtPassword[i]->installEventFilter(this);
        connect(txtPassword[i], &QLineEdit::textEdited, this, [this, i] { passwordEdited(i); });
    }
}

frmUsers::~frmUsers() = default;

QWidget *frmUsers::framed(const QString &title, QWidget *content)
{
    auto *frame = new QGroupBox(title, this);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    return frame;
}

void frmUsers::buildLayout()
{
    lstUsers = new QListWidget(this);
    lstUsers->setObjectName(QStringLiteral("lstUsers"));
    txtFullName = new QLineEdit(this);
    txtFullName->setObjectName(QStringLiteral("txtFullName"));
    txtFullName->setMaxLength(UserAccounts::MaxFullNameLength);
    txtEmployeeNo = new QLineEdit(this);
    txtEmployeeNo->setObjectName(QStringLiteral("txtEmployeeNo"));
    txtEmployeeNo->setMaxLength(UserAccounts::MaxEmployeeNoLength);
    lstSecurityLevel = new QListWidget(this);
    lstSecurityLevel->setObjectName(QStringLiteral("lstSecurityLevel"));
    lstSecurityLevel->addItems(SecurityLevelText::all());
    // The list is three rows tall plus a few pixels for its frame.
    lstSecurityLevel->setFixedHeight(lstSecurityLevel->sizeHintForRow(0) * 3 + 6);
    for (int i = 0; i < 2; ++i) {
        txtPassword[i] = new QLineEdit(this);
        txtPassword[i]->setObjectName(QStringLiteral("txtPassword(%1)").arg(i));
        txtPassword[i]->setEchoMode(QLineEdit::Password);
        txtPassword[i]->setMaxLength(PasswordRule::MaximumLength);
    }
    txtCurrentPassword = new QLineEdit(this);
    txtCurrentPassword->setObjectName(QStringLiteral("txtCurrentPassword"));
    txtCurrentPassword->setEchoMode(QLineEdit::Password);
    cmdRemove = new QPushButton(QStringLiteral("&Delete User"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdAdd = new QPushButton(QStringLiteral("&Add User"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto *grid = new QGridLayout;
    grid->addWidget(framed(QStringLiteral("User (Log On) Name:"), lstUsers), 0, 0, 5, 1);
    grid->addWidget(framed(QStringLiteral("Full Name"), txtFullName), 0, 1, 1, 2);
    grid->addWidget(framed(QStringLiteral("Employee No:"), txtEmployeeNo), 1, 1, 1, 2);
    grid->addWidget(framed(QStringLiteral("Security Level"), lstSecurityLevel), 2, 1, 1, 2);
    grid->addWidget(framed(QStringLiteral("Password"), txtPassword[0]), 3, 1);
    grid->addWidget(framed(QStringLiteral("Confirm Password"), txtPassword[1]), 3, 2);
    // The frame is kept in a member so that activate() can show it only in change-my-password
    // mode.
    m_currentPasswordFrame = framed(QStringLiteral("Current Password"), txtCurrentPassword);
    grid->addWidget(m_currentPasswordFrame, 4, 1);
    grid->setColumnMinimumWidth(0, 180);
    grid->setColumnMinimumWidth(1, 150);
    grid->setColumnMinimumWidth(2, 150);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(SecurityForms::commandBar(
        QStringLiteral("USERS"), { cmdRemove, cmdAdd, cmdUpdate, cmdExit }, this));
}

void frmUsers::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list is loaded on the first show only; later shows keep whatever the dialog already
    // holds.
    if (m_activated)
        return;
    m_activated = true;
    activate();
    FormPosition(QStringLiteral("Load"), this);
}

void frmUsers::closeEvent(QCloseEvent *event)
{
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::closeEvent(event);
}

void frmUsers::activate()
{
    ProcGuard guard(QStringLiteral("Form_Activate"), objectName());
    // m_loading stays set until the end, so clear() and setCurrentRow() below do not reach
    // lstUsers_Click; that is why the first record is shown directly.
    m_loading = true;
    m_adding = false;
    // Until a record is shown, Update does nothing and Delete asks nothing.
    m_hasShown = false;
    lstUsers->clear();
    const bool own = changeOwnPasswordMode();
    setWindowTitle(own ? GetMessage(202) : QStringLiteral("Users and Passwords"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             txtFullName, txtEmployeeNo, lstSecurityLevel, lstUsers, cmdRemove, cmdAdd })
        w->setEnabled(!own);
    m_currentPasswordFrame->setVisible(own);
    try {
        UserAccounts accounts(m_db);
        m_users.clear();
        if (own) {
            // In own mode only the logged-in user's record is listed; if it is not found, the list
            // stays empty and nothing is shown.
            if (const auto me = accounts.find(App().UserName()))
                m_users.append(*me);
        } else {
            m_users = accounts.all();
        }
        for (const UserRecord &u : m_users)
            lstUsers->addItem(u.userName);
        if (!m_users.isEmpty()) {
            DisplayRecord(m_users.first());
            lstUsers->setCurrentRow(0);
        }
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("DisplayRecord"), e);
    }
    ClearToolTips(this);
    m_loading = false;
}

void frmUsers::DisplayRecord(const UserRecord &user)
{
    // m_shown keeps the stored values: selectedLevel() falls back on its level, and DataAction()
    // sends it along with the entered values.
    m_shown = user;
    m_hasShown = true;
    txtFullName->setText(textOf(user.fullName));
    txtEmployeeNo->setText(textOf(user.employeeNo));
    const auto matches = lstSecurityLevel->findItems(user.securityLevel, Qt::MatchExactly);
    // A stored level that is not in the list leaves nothing selected, so selectedLevel() then uses
    // the stored level.
    lstSecurityLevel->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
    if (matches.isEmpty())
        lstSecurityLevel->clearSelection();
    for (QLineEdit *box : txtPassword)
        box->setText(kStoredPassword);
    txtCurrentPassword->clear();
    // Placeholders in both boxes with the touched flag cleared mean that a save leaves the stored
    // password as it is.
    m_passwordTouched = false;
}

void frmUsers::lstUsers_Click()
{
    if (m_loading)
        return;
    // Rows below m_users.size() match m_users; with 3 saved users, a pending name sits at row 3.
    const int row = lstUsers->currentRow();
    if (row < 0 || row >= m_users.size())
        return; // the name being added
    // Choosing a saved user gives up a name that was added but not saved.
    if (m_adding)
        leaveAddingMode();
    DisplayRecord(m_users.at(row));
}

void frmUsers::leaveAddingMode()
{
    m_adding = false;
    // This suppresses lstUsers_Click for the row change below; the caller decides what to show
    // next.
    m_loading = true;
    const int current = lstUsers->currentRow();
    // The pending name is always the last row. With 3 saved users and row 3 selected, the row
    // drops to min(3, 2) = 2; a saved row chosen earlier, say 1, stays 1.
    delete lstUsers->takeItem(lstUsers->count() - 1);
    lstUsers->setCurrentRow(qMin(current, lstUsers->count() - 1));
    m_loading = false;
}

void frmUsers::cmdAdd_Click()
{
    PlaySound(QStringLiteral("Add"));
    const auto answer = Ui().inputBox(GetMessage(200), GetMessage(201), QString());
    // A cancelled input box gives no value and is treated like an empty name.
    const QString name = answer.value_or(QString());
    // Length is checked before emptiness, so an over-long name gets a message while an empty one
    // is dropped silently.
    if (name.size() > UserAccounts::MaxUserNameLength) {
        ShowMessage(QStringLiteral("cmdAdd_Click"), QStringLiteral("Empty"),
            MsgExclamation | MsgNoLog, GetMessage(9107), 9107);
        return;
    }
    if (name.isEmpty())
        return;
    // Only one pending name is kept: an earlier one is removed before the new one is appended.
    if (m_adding)
        leaveAddingMode();
    clearForNewUser(name);
}

void frmUsers::clearForNewUser(const QString &name)
{
    m_adding = true;
    m_newName = name;
    m_loading = true;
    lstUsers->addItem(name);
    lstUsers->setCurrentRow(lstUsers->count() - 1);
    m_loading = false;
    txtEmployeeNo->clear();
    for (QLineEdit *box : txtPassword)
        box->clear();
    m_passwordTouched = true; // a new user needs a password
    lstSecurityLevel->setCurrentRow(SecurityLevelText::all().indexOf(SecurityLevelText::User));
    // Six spaces are selected so that the first keystroke replaces them; ValidateData trims the
    // name, so if left as they are they count as empty and the save is refused.
    txtFullName->setText(QString(6, QLatin1Char(' ')));
    txtFullName->selectAll();
    txtFullName->setFocus();
}

QString frmUsers::selectedLevel() const
{
    const QListWidgetItem *item = lstSecurityLevel->currentItem();
    if (item && item->isSelected())
        return item->text();
    // With nothing selected, a new user gets the User level and a saved one keeps its stored
    // level.
    return m_adding ? SecurityLevelText::User : m_shown.securityLevel;
}

void frmUsers::passwordEdited(int index)
{
    if (m_passwordTouched)
        return;
    m_passwordTouched = true;
    QLineEdit *other = txtPassword[1 - index];
    // Only the first edit after a record is shown acts here: the other box, if it still holds the
    // placeholder, is emptied, so a new password must be typed into both.
    if (other->text() == kStoredPassword)
        other->clear();
}

bool frmUsers::eventFilter(QObject *watched, QEvent *event)
{
    // Typing into a box that shows the placeholder replaces it.
    if (event->type() == QEvent::FocusIn) {
        // This applies only before the first edit; afterwards a focused box is left as it is.
        for (QLineEdit *box : txtPassword)
            if (watched == box && !m_passwordTouched)
                box->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void frmUsers::cmdUpdate_Click()
{
    if (m_loading)
        return;
    PlaySound(QStringLiteral("Update"));
    // With neither a pending name nor a shown record there is nothing to save.
    if (!m_adding && !m_hasShown)
        return;
    if (ValidateData())
        DataAction();
}

bool frmUsers::ValidateData()
{
    // In own mode a changed password needs the current one first; if that check fails, the
    // remaining checks are skipped.
    if (changeOwnPasswordMode() && m_passwordTouched && !currentPasswordGiven())
        return false;
    bool ok = true;
    // Each failure below only clears ok, so one click can show several messages. A record whose
    // full name matches the logged-in user's may be saved only at Administrator level; this is
    // skipped in own mode, where the level cannot be changed.
    if (!changeOwnPasswordMode() && selectedLevel() != SecurityLevelText::Administrator
        && txtFullName->text() == App().UserFullName()) {
        ShowMessage(QStringLiteral("ValidateData"), QStringLiteral("Empty"), MsgCritical | MsgNoLog,
            GetMessage(9110), 9110);
        ok = false;
    }
    if (m_passwordTouched
        && !SecurityForms::verifyPassword(txtPassword[0]->text(), txtPassword[1]->text())) {
        // Both boxes are emptied, but m_passwordTouched stays set, so the next save still demands
        // a matching pair.
        for (QLineEdit *box : txtPassword)
            box->clear();
        txtPassword[0]->setFocus();
        ok = false;
    }
    // The box is disabled in own mode, so the full name is required only when editing users; a
    // name made only of spaces counts as empty.
    if (txtFullName->isEnabled() && txtFullName->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("ValidateData"), QStringLiteral("Empty"),
            MsgExclamation | MsgNoLog, GetMessage(208), 208);
        txtFullName->setFocus();
        ok = false;
    }
    return ok;
}

// The logged-in user's current password, checked against the stored one (failures are
// logged and slowed down as at the log-in).
bool frmUsers::currentPasswordGiven()
{
    UserAccounts accounts(m_db);
    LoginCheck check(accounts, *m_throttle, QStringLiteral("ValidateData"), objectName());
    const QString name = App().UserName();
    const LoginCheck::Result result = check.check(name, txtCurrentPassword->text());
    if (result.outcome == LoginCheck::Outcome::Ok)
        return true;
    // A Waiting outcome shows no refusal message, but in every failed case the Update button is
    // held off for the throttle's remaining wait for this user name.
    if (result.outcome != LoginCheck::Outcome::Waiting)
        SecurityForms::refuse(
            txtCurrentPassword, QStringLiteral("ValidateData"), 9006, MsgCritical);
    SecurityForms::holdOff(cmdUpdate, m_throttle->waitMilliseconds(name));
    return false;
}

void frmUsers::DataAction()
{
    ProcGuard guard(QStringLiteral("DataAction"), objectName());
    UserEdit edit;
    edit.adding = m_adding;
    edit.shown = m_shown;
    // The dialog has no box for the user name, so it comes from the pending name when adding and
    // otherwise from the stored record.
    edit.entered.userName = m_adding ? m_newName : m_shown.userName;
    edit.entered.fullName = NullIfEmpty(txtFullName->text());
    edit.entered.employeeNo = NullIfEmpty(txtEmployeeNo->text());
    edit.entered.securityLevel = selectedLevel();
    // newPassword is always filled; passwordChanged is set only for a saved user whose boxes were
    // edited.
    edit.passwordChanged = m_passwordTouched && !m_adding;
    edit.newPassword = txtPassword[0]->text();
    try {
        const UserRecord saved = UserAdministration(m_db).save(edit);
        const int row = lstUsers->currentRow();
        // The pending name's row sits one past m_users, so appending the saved record lines rows
        // and indexes up again. A failed save leaves the dialog in adding mode with its entries.
        if (m_adding)
            m_users.append(saved);
        else if (row >= 0 && row < m_users.size())
            m_users[row] = saved;
        m_adding = false;
        // Showing the saved record resets the password boxes to the placeholder.
        DisplayRecord(saved);
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("DataAction"), e);
    }
}

void frmUsers::cmdRemove_Click()
{
    PlaySound(QStringLiteral("Delete"));
    ProcGuard guard(QStringLiteral("cmdRemove_Click"), objectName());
    if (m_adding) {
        // The new name was never saved: giving it up deletes nothing.
        leaveAddingMode();
        // This shows the record at the row leaveAddingMode settled on, since that row change was
        // not handled.
        lstUsers_Click();
        return;
    }
    try {
        // The last remaining user cannot be deleted; this branch, like a confirmed or declined
        // deletion, ends in activate() reloading the list.
        if (UserAccounts(m_db).count() < 2) {
            ShowMessage(QStringLiteral("cmdRemove_Click"), QStringLiteral("Empty"),
                MsgCritical | MsgNoLog, GetMessage(9109), 9109);
        } else if (txtFullName->text() == App().UserFullName()) {
            ShowMessage(QStringLiteral("cmdRemove_Click"), QStringLiteral("Empty"),
                MsgCritical | MsgNoLog, GetMessage(9111), 9111);
            return;
        } else if (m_hasShown) {
            const QString question
                = GetMessage(9133) + QLatin1Char(' ') + textOf(m_shown.fullName) + QLatin1Char('?');
            // Any answer other than No deletes the record.
            if (ShowMessage(QStringLiteral("cmdRemove_Click"), QStringLiteral("Empty"),
                    MsgYesNo | MsgQuestion | MsgNoLog, question, 9133)
                != AnsNo) {
                UserAdministration(m_db).remove(m_shown);
                ShowMessage(QStringLiteral("cmdRemove_Click"), QStringLiteral("Empty"),
                    MsgOk | MsgInformation | MsgNoLog, GetMessage(207), 207);
            }
        }
    } catch (const std::exception &e) {
        ReportFailure(QStringLiteral("cmdRemove_Click"), e);
    }
    // Reloads the list, shows the first user and clears any adding state.
    activate();
}
