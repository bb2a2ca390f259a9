#pragma once

#include "Field.h"

#include <QVariant>

// Converts between the stored form of a value (what SQLite holds: integer, real, text, blob
// or null) and the form the program uses, by the field's type:
// dates are ISO text ("YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" with a time) handed out as QDate
// or QDateTime; currency is an integer count of 1/10000 handed out as double; yes/no is 0/1
// handed out as bool. A column without a declared type (an expression) is handed out by its
// stored form, ISO date texts as dates.
class ValueCodec
{
public:
    static constexpr qint64 CurrencyScale = 10000;

    static QVariant toPublic(const QVariant &stored, const FieldDef &field);
    // The stored form of a value written to a field; 3421 when it cannot be converted,
    // 3163 when a text is longer than the field.
    static QVariant toStored(const QVariant &value, const FieldDef &field);

    // ISO date text → QDate or QDateTime; an invalid QVariant when it is no ISO date.
    static QVariant parseIsoDate(const QString &text);
    // Exact count of 1/10000 in a decimal text ("12.5" → 125000); nullopt when malformed.
    static std::optional<qint64> parseCurrency(const QString &text);
};
