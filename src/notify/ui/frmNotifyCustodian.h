#pragma once

#include "NotificationSettings.h"

#include <QDialog>
#include <array>

class CustodianGridModel;
class CustodianNotifier;
class Database;
class DatePicker;
class Email;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

// "Notify Custodians by Email": mails every checked custodian a report of the custodian's open
// actions due by the chosen date. The grid shows the custodians with their counts and
// addresses (an address typed there is stored with its audit row); Send mails the custodians,
// Test mails the same messages to the sender; Reset brings back the saved settings; closing
// offers to save changed settings (3306).
class frmNotifyCustodian : public QDialog
{
    Q_OBJECT
public:
    explicit frmNotifyCustodian(Database &db, QWidget *parent = nullptr);
    ~frmNotifyCustodian() override;

    void cmdSend_Click();
    void cmdTest_Click();
    void cmdReset_Click();
    // The mail component, for callers that trust a site's own certificate authority.
    Email &emlNotify() { return *m_email; }
    bool isSending() const;

signals:
    // A send run ended.
    void sendFinished();

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    QGroupBox *buildGridFrame();
    QGroupBox *buildStatusFrame();
    QGroupBox *buildMessageFrame();
    QGroupBox *buildPropertiesFrame();
    QWidget *buildButtons();
    QLineEdit *lineEdit(const char *name, bool masked = false);
    QPlainTextEdit *messageBox(const char *name);
    void watchChanges();
    void startUp();
    void loadSettings();
    NotificationSettings settingsFromControls() const;
    void LoadGrid();
    void showCounts();
    bool RequestUpdate(int row, const QString &address);
    void addStatus(const QString &text);
    void checkMessageText(QPlainTextEdit *box);
    void send(bool test);
    void sendEnded();
    void sendFailed(const QString &errorText);
    void askToSave();

    Database &m_db;
    Email *m_email;
    CustodianNotifier *m_notifier;
    CustodianGridModel *m_grid;
    bool m_loading = false;
    bool m_changed = false;
    bool m_positioned = false;

    DatePicker *dtpNowThrough;
    QTableView *lxGridCustodians;
    QLabel *lblEmailsToSend;
    QLabel *lblEmailMissing;
    QListWidget *lstStatus;
    QProgressBar *pgbSent;
    QLineEdit *txtFromName;
    QLineEdit *txtFromEmail;
    QLineEdit *txtCcName;
    QLineEdit *txtCc;
    QLineEdit *txtSubject;
    QPlainTextEdit *txtMsg;
    QPlainTextEdit *txtReportText;
    QLineEdit *txtServer;
    QSpinBox *spnPort;
    QSpinBox *spnTimeout;
    QCheckBox *chkLoginWithoutTls;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QButtonGroup *m_priorityGroup;
    std::array<QRadioButton *, 6> optPriority {}; // 1, 3 and 5 are used
    QCheckBox *chkReceipt;
    QButtonGroup *m_formatGroup;
    std::array<QRadioButton *, 4> optReportFormat {};
    QPushButton *cmdSend;
    QPushButton *cmdTest;
    QPushButton *cmdReset;
    QPushButton *cmdClose;
};
