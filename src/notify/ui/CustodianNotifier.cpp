/*
 * Runs a notification job as a chain of event-loop steps. start resets the counters, creates the
 * temporary folder, configures the mail component and queues sendNext. sendNext exports the
 * current custodian's report, addresses and starts the message, then either waits for
 * OnSendComplete, which arrives in sendComplete, or handles the refusal at once. Every path leads
 * to custodianDone, which advances m_index and queues the next step, or to end, which disconnects,
 * deletes the attachment, folder and report, and emits the summary and finished. m_running guards
 * the steps, so a late completion after stop or end is ignored.
 */
#include "CustodianNotifier.h"

#include "CustodianReport.h"
#include "Email.h"
#include "Report.h"
#include "ReportCatalogue.h"
#include "ReportExporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

namespace
{
// Export formats in the order of the window's options.
ReportExportFormat exportFormat(int index)
{
    // The index is the checked id of the window's format group; any value other than 0 to 2 falls
    // back to Text.
    switch (index) {
    case 0:
        return ReportExportFormat::Pdf;
    case 1:
        return ReportExportFormat::Excel;
    case 2:
        return ReportExportFormat::Word;
    default:
        return ReportExportFormat::Text;
    }
}

// Refusals of ConnectAndSend that concern one custodian only: no or no valid address, a line
// break in the name.
bool concernsCustodian(int number)
{
    return number == 112 || number == 113 || number == 119;
}

// A name for the header: line breaks and other control characters become blanks.
QString headerName(const QString &name)
{
    QString flat;
    // For example, a name with a line break between two words becomes the two words separated by a
    // blank; simplified then trims the ends and collapses runs of blanks.
    for (const QChar c : name)
        flat += c.isPrint() ? c : QLatin1Char(' ');
    return flat.simplified();
}
} // namespace

CustodianNotifier::CustodianNotifier(Email &email, QObject *parent)
    : QObject(parent)
    , m_email(email)
{
    connect(&m_email, &Email::OnSendComplete, this, &CustodianNotifier::sendComplete);
    connect(&m_email, &Email::OnStatusMsg, this, &CustodianNotifier::statusLine);
}

CustodianNotifier::~CustodianNotifier()
{
    // If the owner is destroyed mid-run, this releases the folder, report and mail connection, and
    // stop also emits finished(false).
    if (m_running)
        stop();
}

void CustodianNotifier::start(const NotificationJob &job)
{
    m_job = job;
    m_index = 0;
    m_sent = 0;
    m_skipped = 0;
    m_running = true;
    // Assigning m_folder drops any folder left from a previous run, and QTemporaryDir replaces the
    // X characters to make the name unique.
    m_folder = std::make_unique<QTemporaryDir>(
        QDir::temp().filePath(QStringLiteral("calidora-notify-XXXXXX")));
    // Restricts the folder to its owner, because the exported reports are written there.
    QFile::setPermissions(
        m_folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    configureEmail();
    // Progress starts at 5 rather than 0, the same value the window puts on its bar before calling
    // start.
    emit progress(5);
    // Deferred, so start returns to its caller before the first export and send run.
    QTimer::singleShot(0, this, &CustodianNotifier::sendNext);
}

void CustodianNotifier::stop()
{
    if (!m_running)
        return;
    m_email.ResetEmail();
    end(false);
}

void CustodianNotifier::configureEmail()
{
    const NotificationSettings &s = m_job.settings;
    m_email.setFromEmail(s.senderEmail);
    m_email.setFromName(s.senderName);
    m_email.setServer(s.server);
    m_email.setPort(s.port);
    m_email.setTimeoutSeconds(s.timeoutSeconds);
    m_email.setAllowLoginWithoutTls(s.allowLoginWithoutTls);
    m_email.setSubject(s.subject);
    m_email.setUserName(s.userName.trimmed());
    m_email.setPassword(s.password.trimmed());
    // The recipient is cleared here and set per custodian in sendNext.
    m_email.setToEmail(QString());
    m_email.setToName(QString());
    m_email.setReadReceipt(s.receipt);
    m_email.setCCEmail(s.ccEmail);
    m_email.setCCName(s.ccName);
    m_email.setPriority(s.priority);
}

void CustodianNotifier::sendNext()
{
    if (!m_running)
        return;
    // Past the last custodian, including with an empty list, the run completes with end(true).
    if (m_index >= m_job.custodians.size()) {
        end(true);
        return;
    }
    const CustodianRow &custodian = m_job.custodians.at(m_index);
    // A failed export ends the whole run; it is not treated as a per-custodian skip.
    try {
        m_attachment = exportReport(custodian);
    } catch (const std::exception &error) {
        emit failed(QString::fromUtf8(error.what()));
        end(false);
        return;
    }
    emit statusLine(QStringLiteral("STATUS: Attaching Report ") + m_attachment);
    const NotificationSettings &s = m_job.settings;
    // In test mode each message goes to the sender, but the attached report is still the current
    // custodian's.
    m_email.setToName(m_job.test ? s.senderName : headerName(custodian.name));
    m_email.setToEmail(m_job.test ? s.senderEmail : custodian.email);
    m_email.PrepareEmail(s.message.trimmed(), m_attachment);
    QString errorText;
    const int started = m_email.ConnectAndSend(errorText);
    // Any other result means no send is in flight, so the attachment can be deleted now.
    if (started == 100)
        return; // sendComplete goes on
    removeAttachment();
    // In test mode even these refusals end the run instead of skipping the custodian.
    if (!m_job.test && concernsCustodian(started)) {
        emit statusLine(QStringLiteral("SKIPPED: ") + headerName(custodian.name)
            + QStringLiteral(": ") + errorText);
        ++m_skipped;
        custodianDone();
        return;
    }
    emit statusLine(errorText);
    emit failed(errorText);
    end(false);
}

QString CustodianNotifier::exportReport(const CustodianRow &custodian)
{
    // One report serves the whole run: its data file is opened once.
    if (!m_report) {
        m_report = std::make_unique<Report>();
        m_report->open(ReportCatalogue::builtInPath(CustodianReport::reportName()));
        m_report->setLocation(m_job.dataFile);
        m_report->setPassword(m_job.databasePassword);
    }
    CustodianReport::prepare(
        *m_report, m_job.companyName, custodian.name, m_job.through, m_job.settings.reportText);
    const ReportExportFormat format = exportFormat(m_job.settings.reportFormat);
    // The file name is the custodian's base name plus the format's extension, inside the run
    // folder; it becomes m_attachment and is deleted once the send is over.
    const QString path = QDir(m_folder->path())
                             .filePath(CustodianReport::fileBaseName(custodian.name)
                                 + ReportExporter::extension(format));
    ReportExporter::exportReport(*m_report, format, path);
    return path;
}

void CustodianNotifier::sendComplete(bool success, const QString &errorText)
{
    // A completion that arrives after stop or end is ignored.
    if (!m_running)
        return;
    removeAttachment();
    if (!success) {
        emit failed(errorText);
        end(false);
        return;
    }
    // m_index still points at the custodian just sent, because custodianDone has not yet advanced
    // it.
    const CustodianRow &custodian = m_job.custodians.at(m_index);
    const QString to = m_job.test ? m_job.settings.senderEmail : custodian.email;
    emit statusLine(QStringLiteral("SEND: Sent email to ") + headerName(custodian.name)
        + QStringLiteral(" <") + to + QLatin1Char('>'));
    ++m_sent;
    custodianDone();
}

void CustodianNotifier::custodianDone()
{
    ++m_index;
    // Example: after 3 of 8 custodians, 100 × 3 / 8 = 37.5, which rounds to 38; the last custodian
    // always gives 100.
    emit progress(int(std::lround(100.0 * m_index / m_job.custodians.size())));
    // The next message starts from the event loop, once this send has unwound.
    QTimer::singleShot(0, this, &CustodianNotifier::sendNext);
}

void CustodianNotifier::end(bool completed)
{
    m_running = false;
    m_email.Disconnect();
    removeAttachment();
    // Resetting the QTemporaryDir removes the folder. Resetting the report makes the next run open
    // it again.
    m_folder.reset();
    m_report.reset();
    QString line = QStringLiteral("Job done, %1 %2")
                       .arg(m_sent)
                       .arg(m_sent == 1 ? QStringLiteral("message sent!")
                                        : QStringLiteral("messages sent!"));
    // A stopped run replaces the done line, for example "Job stopped, 2 of 5 messages sent.";
    // skips are added only to a completed run's line.
    if (!completed)
        line = QStringLiteral("Job stopped, %1 of %2 messages sent.")
                   .arg(m_sent)
                   .arg(m_job.custodians.size());
    else if (m_skipped > 0)
        line += QStringLiteral(" %1 skipped.").arg(m_skipped);
    emit statusLine(line);
    emit finished(completed);
}

void CustodianNotifier::removeAttachment()
{
    if (!m_attachment.isEmpty())
        QFile::remove(m_attachment);
    m_attachment.clear();
}
