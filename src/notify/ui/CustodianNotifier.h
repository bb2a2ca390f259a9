#pragma once

#include "CustodianList.h"
#include "NotificationSettings.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class Email;
class QTemporaryDir;
class Report;

// What one notification run sends: one message per custodian, each with that custodian's
// report attached; in test mode every message goes to the sender instead.
struct NotificationJob {
    NotificationSettings settings;
    QDate through;
    bool test = false;
    QList<CustodianRow> custodians;
    QString dataFile;
    QString databasePassword;
    QString companyName;
};

// The send loop of a notification run, driven by the event loop: for each custodian it
// exports the report into a private temporary folder (owner-only, removed with the run),
// prepares and starts the message, and goes on when the mail component reports the end of
// that send; the file is deleted once its message is done. Nothing waits: the window stays
// responsive and the command line runs the same loop under its own event loop.
//
// A custodian whose address or name cannot be sent (no "@", a line break) is skipped with a
// status line. Any other failure (the server cannot be reached, refuses the login or the
// message, stops answering) ends the run, since the next message would fail the same way.
class CustodianNotifier : public QObject
{
    Q_OBJECT
public:
    explicit CustodianNotifier(Email &email, QObject *parent = nullptr);
    ~CustodianNotifier() override;

    // Starts the run; the first message is started from the event loop.
    void start(const NotificationJob &job);
    // Ends a run in progress at once (the message being sent is dropped).
    void stop();
    bool isRunning() const { return m_running; }
    int sent() const { return m_sent; }
    int skipped() const { return m_skipped; }

signals:
    void statusLine(const QString &text);
    // Percentage of the custodians done.
    void progress(int percent);
    // A failure that ended the run, to show to the user.
    void failed(const QString &errorText);
    // The run is over: completed tells whether every custodian was handled.
    void finished(bool completed);

private:
    void configureEmail();
    void sendNext();
    QString exportReport(const CustodianRow &custodian);
    void sendComplete(bool success, const QString &errorText);
    void custodianDone();
    void end(bool completed);
    void removeAttachment();

    Email &m_email;
    NotificationJob m_job;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Report> m_report;
    QString m_attachment;
    int m_index = 0;
    int m_sent = 0;
    int m_skipped = 0;
    bool m_running = false;
};
