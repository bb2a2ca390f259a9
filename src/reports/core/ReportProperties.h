#pragma once

#include <QMap>
#include <QString>

// The option keys a report file carries in its "_CalidoraProperties" formula field: lines of
// key=value. A missing key reads as false or empty.
class ReportProperties
{
public:
    ReportProperties() = default;
    static ReportProperties parse(const QString &text);

    bool flag(const QString &key) const;
    QString text(const QString &key) const { return m_values.value(key); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QMap<QString, QString> m_values;
};
