#pragma once

#include "DbError.h"

// An audit row could not be written: the engine's error, with the audit operation that failed
// and the text the user is told ("RecordChange" puts message 9056 before the engine's text).
// Whoever started the change rolls the whole change back and presents it.
class AuditError : public DbError
{
public:
    AuditError(const DbError &cause, QString operation, QString text, quint32 style)
        : DbError(cause)
        , m_operation(std::move(operation))
        , m_text(std::move(text))
        , m_style(style)
    {
    }

    // "AddRecord in Audit Trail", "RecordChange" or "RecordDeletion".
    const QString &operation() const { return m_operation; }
    const QString &text() const { return m_text; }
    quint32 style() const { return m_style; }

private:
    QString m_operation;
    QString m_text;
    quint32 m_style;
};
