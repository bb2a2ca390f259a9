#pragma once

#include <QString>
#include <exception>

// A report-source error: a text for the user and a nonzero code that callers test for.
class ReportError : public std::exception
{
public:
    // Codes of the report engine. A caller tests NoSuchFormula when it reads the report
    // properties formula, and compares the text of FieldNotKnown with its own message.
    enum Code : long {
        NoSuchFormula = -2147189582L, // the report has no formula field of that name
        FieldNotKnown = -2147189581L, // a formula reads a field its tables do not have
        FileNotFound = -2147189580L, // no report file at that path
        InvalidFile = -2147189579L, // the report file cannot be read
        FormulaInvalid = -2147189578L, // a formula that is not understood
        NoSuchSection = -2147189577L, // a section or area name the report does not have
        DataFailure = -2147189576L, // the data file could not be opened or read
        NotConnected = -2147189575L, // rows asked for before the tables were located
        ExportFailed = -2147189574L, // the export file could not be written
        NotOpen = -2147189573L, // an operation before a report was opened
    };

    ReportError(QString text, long code)
        : m_text(std::move(text))
        , m_code(code)
        , m_what(m_text.toUtf8())
    {
    }

    const QString &text() const { return m_text; }
    long code() const { return m_code; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The text of FieldNotKnown.
    static QString fieldNotKnownText() { return QStringLiteral("This field name is not known."); }

private:
    QString m_text;
    long m_code;
    QByteArray m_what;
};
