/*
 * Reads key=value lines into a map and answers keys as text or as yes/no flags.
 */
#include "ReportProperties.h"

#include <QRegularExpression>
#include <QStringList>

ReportProperties ReportProperties::parse(const QString &text)
{
    ReportProperties properties;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Any line-break style splits lines, and blank lines are skipped.
    for (const QString &line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines without '=' or starting with it are ignored. A repeated key keeps its last value,
        // and the value may itself contain '='.
        if (equals > 0)
            properties.m_values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return properties;
}

bool ReportProperties::flag(const QString &key) const
{
    const QString value = m_values.value(key).toLower();
    // Case is ignored. Any other value, a missing key included, is false.
    return value == QStringLiteral("true") || value == QStringLiteral("1")
        || value == QStringLiteral("-1") || value == QStringLiteral("yes");
}
