#pragma once

#include "UserAccounts.h"

#include <QDialog>
#include <array>
#include <memory>

class Database;
class LoginThrottle;
class QLineEdit;
class QListWidget;
class QPushButton;

// Keeps UserList: in full mode an administrator adds, changes and deletes users; with the tag
// "User" ("Change my password") the logged-in user changes his own password only.
// The password boxes show a placeholder for the stored password: left untouched, the password
// stays as it is; anything typed is a new password. A user changing his own password types the
// current one first, so that a session left open does not hand the account over.
class frmUsers : public QDialog
{
    Q_OBJECT
public:
    explicit frmUsers(Database &db, QWidget *parent = nullptr);
    ~frmUsers() override;

    // Set before the window is shown: "User" opens the change-my-password mode.
    void setTag(const QString &tag) { m_tag = tag; }
    QString tag() const { return m_tag; }
    bool changeOwnPasswordMode() const { return m_tag == QLatin1String("User"); }
    bool adding() const { return m_adding; }

    // Lists the users and shows the first one (also after a deletion).
    void activate();

    QListWidget *lstUsers;
    QLineEdit *txtFullName;
    QLineEdit *txtEmployeeNo;
    QListWidget *lstSecurityLevel;
    std::array<QLineEdit *, 2> txtPassword;
    QLineEdit *txtCurrentPassword; // change-my-password mode only
    QPushButton *cmdRemove;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdExit;

public slots:
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *framed(const QString &title, QWidget *content);
    void lstUsers_Click();
    void DisplayRecord(const UserRecord &user);
    void clearForNewUser(const QString &name);
    void leaveAddingMode();
    bool ValidateData();
    bool currentPasswordGiven();
    void DataAction();
    QString selectedLevel() const;
    void passwordEdited(int index);

    Database &m_db;
    QString m_tag;
    QList<UserRecord> m_users;
    UserRecord m_shown;
    bool m_hasShown = false;
    bool m_adding = false;
    QString m_newName;
    bool m_loading = false;
    bool m_passwordTouched = false;
    bool m_activated = false;
    QWidget *m_currentPasswordFrame = nullptr;
    std::unique_ptr<LoginThrottle> m_throttle;
};
