/*
 * Builds, logs and shows message reports. BuildMessageReport fills a MessageReport from the
 * arguments, the procedure trace, the clock and, when an application object exists, the user's
 * name and security level. ShowMessage appends that report to the error log unless MsgNoLog is
 * set, then hands it to the UI services and answers the button pressed. The active window's name
 * comes from a provider installed at run time and kept in a function-local static.
 */
#include "Messages.h"

#include "ErrorNumbers.h"

#include "Clock.h"
#include "MessageCatalogue.h"
#include "ProcedureStack.h"
#include "ShortDate.h"
#include "cApp.h"

#include <QCoreApplication>
#include <QFile>

namespace
{

std::function<QString()> &activeWindowProvider()
{
    // Empty until SetActiveWindowNameProvider is called; until then ActiveWindowName answers a
    // null text.
    static std::function<QString()> provider;
    return provider;
}

const QString Empty = QStringLiteral("Empty");

int helpTopicFor(long id, int helpTopic)
{
    // Ids 9000 to 9998 are their own help topic; other ids use the given topic, with zero or below
    // giving 1. Examples: (9100, 5) gives 9100, and (42, 0) gives 1.
    if (id >= 9000 && id <= 9998)
        return static_cast<int>(id);
    return helpTopic <= 0 ? 1 : helpTopic;
}

} // namespace

QString AppTitle()
{
    return QStringLiteral("Calidora");
}

QString AppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // With no version set on the application object, the build-time CALIDORA_VERSION is used.
    return version.isEmpty() ? QStringLiteral(CALIDORA_VERSION) : version;
}

QString AppSource()
{
    return AppTitle() + QStringLiteral(" Version ") + AppVersion();
}

QString GetMessage(long id)
{
    const MessageCatalogue &catalogue = MessageCatalogue::builtIn();
    // A catalogue that failed to load answers a null text for every id, not the fallback text.
    if (!catalogue.loaded())
        return QString();
    return catalogue.contains(id) ? catalogue.text(id) : QStringLiteral("Unspecified Error");
}

void SetActiveWindowNameProvider(std::function<QString()> provider)
{
    activeWindowProvider() = std::move(provider);
}

QString ActiveWindowName()
{
    return activeWindowProvider() ? activeWindowProvider()() : QString();
}

MessageReport BuildMessageReport(const QString &procedure, const QString &module, quint32 style,
    const QString &text, long id, int helpTopic)
{
    MessageReport report;
    report.number = id;
    report.description = text;
    report.dllError = QStringLiteral("None");
    // For the module only the exact text "Empty" stands for the active window; for the procedure
    // an empty text does.
    report.module = module == Empty ? ActiveWindowName() : module;
    report.procedure = procedure.isEmpty() ? ActiveWindowName() : procedure;
    report.style = style;
    report.helpTopic = helpTopicFor(id, helpTopic);
    report.source = AppSource();
    report.stack = Procedures().StackText();
    const QDateTime now = Clock::now();
    report.dateTime
        = ShortDateText(now.date()) + QStringLiteral(" - ") + ShortTimeText(now.time(), true);
    // Without an application object the user fields stay empty.
    if (HasApp()) {
        report.userFullName = App().UserFullName();
        report.userSecurityLevel = App().UserSecurityLevel();
    }
    return report;
}

QString LogEntryText(const MessageReport &report)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("Descrip:\t") + report.description + crlf;
    text += QStringLiteral("Date-Time:\t") + report.dateTime + crlf;
    text += QStringLiteral("Error #:\t") + QString::number(report.number) + crlf;
    text += QStringLiteral("Module:\t\t") + report.module + crlf;
    text += QStringLiteral("Procedure:\t") + report.procedure + crlf;
    text += QStringLiteral("Source:\t\t") + report.source + crlf;
    text += QStringLiteral("DLL Error:\t") + report.dllError + crlf;
    text += QStringLiteral("User Name:\t") + report.userFullName + crlf;
    text += QStringLiteral("Sec Level:\t") + report.userSecurityLevel + crlf;
    text += QStringLiteral("Stack:\t") + report.stack + crlf;
    text += crlf;
    return text;
}

QString LogFilePath()
{
    const QString folder = HasApp() ? App().DataPath() : QString();
    return folder + QLatin1Char('/') + AppTitle() + QStringLiteral(".Log");
}

bool AppendToLog(const MessageReport &report, QString *errorText)
{
    QFile log(LogFilePath());
    const QByteArray entry = LogEntryText(report).toUtf8();
    // A short write fails like a failed open.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(entry) != entry.size()) {
        if (errorText)
            *errorText = log.errorString();
        return false;
    }
    return true;
}

int ShowMessage(const QString &procedure, const QString &module, quint32 style, const QString &text,
    long id, int helpTopic)
{
    const MessageReport report = BuildMessageReport(procedure, module, style, text, id, helpTopic);
    if (!(style & MsgNoLog)) {
        QString error;
        if (!AppendToLog(report, &error)) {
            // The log failure is shown with MsgNoLog so that reporting it does not try the log
            // again and recurse.
            ShowMessage(QStringLiteral("LogErr"), Empty, MsgExclamation | MsgNoLog,
                QStringLiteral("The error log %1 could not be written: %2")
                    .arg(LogFilePath(), error),
                0);
        }
    }
    return Ui().showMessage(report);
}

int ReportError(const QString &procedure, long number, const QString &description)
{
    return ShowMessage(procedure, Empty, MsgOk, description, number, 1);
}

int ReportError(const QString &procedure, const std::exception &error)
{
    const NumberedError read = ReadErrorNumber(error);
    return ReportError(procedure, read.number, read.description);
}
