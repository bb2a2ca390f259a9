/*
 * Builds the mailto link for error reports. The body holds a greeting, message 8004, the log text
 * and the kept install-log lines, percent-encoded and cut at 1900 encoded characters. A closing
 * with the user's name is appended and is never cut.
 */
#include "ErrorReportMail.h"

#include "Messages.h"
#include "cApp.h"

#include <QFile>
#include <QUrl>

namespace
{

constexpr int BodyLimit = 1900;
const QString LineBreak = QStringLiteral("\r\n");

// Install-log entries worth reporting: lines not starting "Skip", "Extr" or "Crea".
QStringList keptInstallEntries(const QString &path)
{
    QStringList kept;
    QFile file(path);
    // A missing or unreadable install log adds no lines.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return kept;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QString head = line.left(4);
        if (line.isEmpty() || head == QLatin1String("Skip") || head == QLatin1String("Extr")
            || head == QLatin1String("Crea"))
            continue;
        kept << line;
    }
    return kept;
}

// Percent-encodes text for a mailto link (CR LF becomes %0D%0A, TAB %09), stopping before the
// character that would take the result past limit characters, so no escape is split.
QString encodeUpTo(const QString &text, qsizetype limit)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is encoded as one piece, so a cut never splits it into broken UTF-8.
        qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = QString::fromLatin1(QUrl::toPercentEncoding(text.mid(i, len)));
        // The limit counts encoded characters. With limit 5 and "abc" already out, "é" encodes to
        // "%C3%A9" (6 characters), so encoding stops at "abc".
        if (out.size() + piece.size() > limit)
            break;
        out += piece;
        i += len - 1;
    }
    return out;
}

} // namespace

QString SupportAddress()
{
    return QStringLiteral("support@calidora.example");
}

QString ErrorReportMailto(
    const QString &logText, const QString &installLogPath, const QString &userFullName)
{
    QString body = QStringLiteral("Hello Calidora Support,") + LineBreak + LineBreak
        + GetMessage(8004) + LineBreak + LineBreak + LineBreak + logText + LineBreak + LineBreak;
    for (const QString &entry : keptInstallEntries(installLogPath))
        body += entry + LineBreak;
    const QString closing = LineBreak + LineBreak + QStringLiteral("Best Regards,") + LineBreak
        + LineBreak + userFullName;
    // Each character of the closing encodes to at most 6 characters, well under 12 times its size,
    // so the closing is always encoded whole.
    const QString encoded = encodeUpTo(body, BodyLimit) + encodeUpTo(closing, closing.size() * 12);
    return QStringLiteral("mailto:") + SupportAddress() + QStringLiteral("?Subject=")
        + encodeUpTo(GetMessage(8003), 1000) + QStringLiteral("&body=") + encoded;
}

QString ErrorReportMailto(const QString &logText)
{
    // Without settings, the install log path becomes "/Install.Log" and the user name is empty.
    const QString dataPath = HasApp() ? App().DataPath() : QString();
    const QString user = HasApp() ? App().UserFullName() : QString();
    return ErrorReportMailto(logText, dataPath + QStringLiteral("/Install.Log"), user);
}
