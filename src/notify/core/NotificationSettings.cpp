/*
 * Loads and saves the notification settings. Most values pass through the application's own
 * accessors, while port, time-out and the permission to log in without TLS sit in the "Mail
 * Account" group and are range-checked when read. load takes server and sender from the default
 * account where nothing usable is saved and replaces out-of-range numbers with defaults, so a
 * badly edited store gives defaults rather than errors.
 */
#include "NotificationSettings.h"

#include "MailAccount.h"
#include "cApp.h"

namespace
{
const QString kAccount = QStringLiteral("Mail Account");
const QString kPort = QStringLiteral("SMTP Port");
const QString kTimeout = QStringLiteral("SMTP Timeout");
// The server for which the user allowed a login over an unencrypted connection.
const QString kLoginInClear = QStringLiteral("Login Without TLS Server");

// Text of only whitespace counts as unset, but a set value is returned untrimmed.
QString orDefault(const QString &saved, const QString &fallback)
{
    return saved.trimmed().isEmpty() ? fallback : saved;
}

// A value that is not a number or lies outside min to max gives the fallback: a stored port of
// "70000" or "abc" loads as 25.
int storedNumber(const QString &key, int fallback, int min, int max)
{
    bool ok = false;
    const int value = App().GetSetting(kAccount, key).trimmed().toInt(&ok);
    return ok && value >= min && value <= max ? value : fallback;
}
} // namespace

NotificationSettings NotificationSettings::load(const MailAccount &account)
{
    const cApp &app = App();
    NotificationSettings s;
    s.server = orDefault(app.SMTPServer(), account.server);
    s.senderEmail = orDefault(app.SenderEmail(), account.email);
    s.senderName = orDefault(app.SenderName(), account.displayName);
    s.userName = app.EUserName();
    s.password = app.EPassword();
    s.message = app.EMsg();
    s.ccEmail = app.CCEmail();
    s.ccName = app.CCName();
    s.subject = app.EmailSubject();
    s.reportText = app.ReportText();
    const int priority = app.Priority();
    // Only 1 and 5 are kept; any other stored priority, 0 included, loads as 3.
    s.priority = priority == 1 || priority == 5 ? priority : 3;
    s.receipt = app.Receipt();
    s.reportFormat = app.ReportFormat();
    s.port = storedNumber(kPort, 25, 1, 65535);
    s.timeoutSeconds = storedNumber(kTimeout, 60, 5, 3600);
    const QString clearServer = app.GetSetting(kAccount, kLoginInClear).trimmed();
    // The permission holds only while the stored server name equals the current one, ignoring case
    // and surrounding spaces, so switching servers withdraws it.
    s.allowLoginWithoutTls = !clearServer.isEmpty()
        && clearServer.compare(s.server.trimmed(), Qt::CaseInsensitive) == 0;
    return s;
}

void NotificationSettings::save() const
{
    cApp &app = App();
    app.setSMTPServer(server);
    app.setSenderName(senderName);
    app.setSenderEmail(senderEmail);
    app.setEUserName(userName);
    app.setEPassword(password);
    app.setEMsg(message);
    app.setCCEmail(ccEmail);
    app.setCCName(ccName);
    app.setEmailSubject(subject);
    app.setReportText(reportText);
    app.setPriority(priority);
    app.setReceipt(receipt);
    app.setReportFormat(reportFormat);
    app.SaveSetting(kAccount, kPort, QString::number(port));
    app.SaveSetting(kAccount, kTimeout, QString::number(timeoutSeconds));
    // The trimmed server name itself is stored as the permission, or an empty text when it is not
    // given, which load reads as no permission.
    app.SaveSetting(kAccount, kLoginInClear, allowLoginWithoutTls ? server.trimmed() : QString());
}

int NotificationSettings::nowThroughDays()
{
    bool ok = false;
    const int days = App()
                         .GetSetting(QStringLiteral("Startup"), QStringLiteral("NowThrough"),
                             QStringLiteral("0"))
                         .trimmed()
                         .toInt(&ok);
    // Unreadable text or a count outside 0 to 3660 gives 0. saveNowThroughDays writes any value,
    // so this check happens on reading.
    return ok && days >= 0 && days <= 3660 ? days : 0;
}

void NotificationSettings::saveNowThroughDays(int days)
{
    App().SaveSetting(
        QStringLiteral("Startup"), QStringLiteral("NowThrough"), QString::number(days));
}
