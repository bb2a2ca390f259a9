#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class Database;
class LoginThrottle;
class QLineEdit;
class QPushButton;
class Workspace;

// The log-in window: chooses the data file when needed, opens the database with its password,
// refuses a file of an older format and checks the user against UserList. On success the
// user's identity is in the settings of the run, the open workspace can be taken over with
// takeWorkspace(), loggedIn() is emitted and onLoggedIn is called, and the window closes.
// endProgram() asks the program to end (Cancel, a cancelled file choice, an old data file).
//
// Start of an interactive run:
//     frmLogin login;
//     QObject::connect(&login, &frmLogin::endProgram, &app, &QApplication::quit);
//     login.onLoggedIn = [&] { workspace = login.takeWorkspace(); /* show frmCalidora */ };
//     login.load();
//     if (login.ended())   // ended while loading, before the event loop runs
//         return 0;
//     login.show();
//     return app.exec();
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);
    ~frmLogin() override;

    // Runs the loading steps; call once before the window is shown.
    void load();

    // The throttle shared with other log-in checks; by default the window keeps its own.
    void setThrottle(LoginThrottle *throttle);

    // The open workspace (with the database as its database 0) after a successful log-in;
    // the caller becomes its owner.
    std::unique_ptr<Workspace> takeWorkspace();
    Database *database() const { return m_database; }
    bool ended() const { return m_ended; }

    // Called after a successful log-in, after loggedIn().
    std::function<void()> onLoggedIn;

    QLineEdit *txtUserName;
    QLineEdit *txtPassWord;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

signals:
    void loggedIn();
    void endProgram();

private:
    void buildLayout();
    bool firstStart(bool tellAccount);
    void fillTemporaryAccount();
    bool nothingAtTheDataFile() const;
    bool offerNewDataFile(bool &created);
    bool chooseDataFile();
    bool openDataFile();
    bool checkIniFile();
    bool askForUnreadablePassword();
    bool checkDataFileExists();
    bool openDatabase();
    void askAboutEmail();
    void openNewPasswordWindow();
    void endNow();

    std::unique_ptr<Workspace> m_workspace;
    Database *m_database = nullptr;
    std::unique_ptr<LoginThrottle> m_ownThrottle;
    LoginThrottle *m_throttle = nullptr;
    bool m_ended = false;
};
