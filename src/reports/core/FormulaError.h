#pragma once

#include <QString>
#include <exception>

// A formula that cannot be read or evaluated: the reason and where in the formula text it
// arose (0-based character position).
class FormulaError : public std::exception
{
public:
    FormulaError(QString message, int position)
        : m_message(std::move(message))
        , m_position(position)
        , m_what(text().toUtf8())
    {
    }

    const QString &message() const { return m_message; }
    int position() const { return m_position; }
    // The message followed by the position, counted from 1 for people.
    QString text() const
    {
        return QStringLiteral("%1 (at character %2)").arg(m_message).arg(m_position + 1);
    }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_position;
    QByteArray m_what;
};
