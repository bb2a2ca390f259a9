#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// A typed value of the formula language: null, yes/no, number, text, date or date and time.
class FormulaValue
{
public:
    enum class Type { Null, Bool, Number, String, Date, DateTime };

    FormulaValue() = default;
    static FormulaValue fromBool(bool value);
    static FormulaValue fromNumber(double value);
    static FormulaValue fromString(const QString &value);
    static FormulaValue fromDate(const QDate &value);
    static FormulaValue fromDateTime(const QDateTime &value);
    // A value read from the data file: an invalid or null QVariant is null.
    static FormulaValue fromVariant(const QVariant &value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isDateLike() const { return m_type == Type::Date || m_type == Type::DateTime; }

    bool toBool() const { return m_bool; }
    double toNumber() const { return m_number; }
    const QString &toString() const { return m_string; }
    QDate toDate() const;
    QDateTime toDateTime() const;

    // The text shown on a page: dates as month/day/year, whole numbers without decimals.
    QString displayText(int decimals = -1) const;
    // The name of the type, for error messages.
    static QString typeName(Type type);

    // Orders two values of comparable types: negative, 0 or positive. Text compares without
    // regard to case; a date and a date and time compare by their dates. Null sorts first.
    // Returns nullopt when the types cannot be compared.
    static std::optional<int> compare(const FormulaValue &a, const FormulaValue &b);

private:
    Type m_type = Type::Null;
    bool m_bool = false;
    double m_number = 0;
    QString m_string;
    QDateTime m_dateTime;
};
