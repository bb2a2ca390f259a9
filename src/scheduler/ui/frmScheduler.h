#pragma once

#include "Schedule.h"

#include <QDialog>
#include <array>

class DatePicker;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// The status report scheduler: jobs of the user's crontab and autostart entries that start a
// program (this one with "-StatusReport" by default) at set times, the list of every job the
// user has, and the advance-warning period of the status report.
class frmScheduler : public QDialog
{
    Q_OBJECT
public:
    // How the cron service is checked and started.
    struct Service {
        QString procRoot = QStringLiteral("/proc");
        QString startCommand; // empty: the setting (default "systemctl start cron.service")
        int waitMs = 15000;
    };

    explicit frmScheduler(QWidget *parent = nullptr);
    frmScheduler(const SchedulePlaces &places, const Service &service, QWidget *parent = nullptr);
    ~frmScheduler() override;

    // The checks of the first activation: the cron service, then the job list.
    void Form_Activate();
    void LoadGrid();
    void optWhen_Click(int index);
    void cmdBrowse_Click();
    void cmdAddJob_Click();
    void cmdRemoveJob_Click();
    void cmdHelp_Click();
    void lxGridJobs_SelectionChanged(int row);

    const Schedule &schedule() const { return m_schedule; }

    QLineEdit *txtApplication;
    QLineEdit *txtParameter;
    std::array<QRadioButton *, 5> optWhen {};
    QLineEdit *txtHours;
    QLineEdit *txtMins;
    QLineEdit *txtAdvanceWarning;
    QLineEdit *txtInterval;
    QLabel *lblInterval;
    DatePicker *dtpRunDate;
    std::array<QCheckBox *, 7> chkDay {}; // 0 Sunday .. 6 Saturday
    QListWidget *lstDayofMonth;
    QListWidget *lstMonths;
    QTableView *lxGridJobs;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QGroupBox *applicationFrame();
    QGroupBox *scheduleFrame();
    QWidget *dayFrames();
    QGroupBox *jobsFrame();
    void txtApplication_Change();
    bool checkNumberBox(QLineEdit *box);
    bool entriesAccepted();
    JobTrigger trigger() const;
    ScheduledJob newJob(const QString &name) const;
    bool askName(QString &name);
    void startService();
    void showError(const QString &procedure, const class ScheduleError &error);

    Schedule m_schedule;
    Service m_service;
    bool m_activated = false;
    QString m_kind = QStringLiteral("Daily");

    QGroupBox *fraTime;
    QGroupBox *fraEvery;
    QGroupBox *fraRunDate;
    QGroupBox *fraOn;
    QGroupBox *fraDayOfMonth;
    QGroupBox *fraMonths;
    QStandardItemModel *m_grid;
    QPushButton *cmdBrowse;
    QPushButton *cmdHelp;
    QPushButton *cmdAddJob;
    QPushButton *cmdRemoveJob;
    QPushButton *cmdClose;
};
