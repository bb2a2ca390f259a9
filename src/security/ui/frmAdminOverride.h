#pragma once

#include <QDialog>
#include <functional>

class Database;
class LoginThrottle;
class QLineEdit;
class QPushButton;

// Lets an administrator unlock the options window for the moment. On success barSecurity is
// called with the override flag true and the window closes; the user's level does not change.
class frmAdminOverride : public QDialog
{
    Q_OBJECT
public:
    // optionsWindow gives the window its icon; barSecurity is the options window's BarSecurity.
    // Failed tries are counted in throttle, which outlives the window: the run's session keeps
    // one so that the count goes on across openings.
    frmAdminOverride(Database &db, LoginThrottle &throttle, std::function<void(bool)> barSecurity,
        QWidget *optionsWindow = nullptr);
    ~frmAdminOverride() override;

    // Distance the window moves up on each press of OK (1100/1440 of an inch).
    int stepUpPixels() const;

    QLineEdit *txtUserName;
    QLineEdit *txtPassWord;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void cmdOK_Click();

private:
    void buildLayout();

    Database &m_db;
    std::function<void(bool)> m_barSecurity;
    LoginThrottle *m_throttle;
};
