/*
 * Implements the value type of the formula language. Factory functions set one type and its
 * payload, and fromVariant maps data-file values onto those types. displayText gives the text
 * shown on a page, and compare gives the ordering used by comparisons. Dates and date-times share
 * one QDateTime member, with a Date stored at midnight.
 */
#include "FormulaValue.h"

#include "ShortDate.h"

#include <cmath>

FormulaValue FormulaValue::fromBool(bool value)
{
    FormulaValue v;
    v.m_type = Type::Bool;
    v.m_bool = value;
    return v;
}

FormulaValue FormulaValue::fromNumber(double value)
{
    FormulaValue v;
    v.m_type = Type::Number;
    v.m_number = value;
    return v;
}

FormulaValue FormulaValue::fromString(const QString &value)
{
    FormulaValue v;
    v.m_type = Type::String;
    v.m_string = value;
    return v;
}

FormulaValue FormulaValue::fromDate(const QDate &value)
{
    // An invalid date becomes null rather than a Date with no usable value; fromDateTime does the
    // same for date-times.
    if (!value.isValid())
        return {};
    FormulaValue v;
    v.m_type = Type::Date;
    v.m_dateTime = QDateTime(value, QTime(0, 0));
    return v;
}

FormulaValue FormulaValue::fromDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    FormulaValue v;
    v.m_type = Type::DateTime;
    v.m_dateTime = value;
    return v;
}

FormulaValue FormulaValue::fromVariant(const QVariant &value)
{
    // A missing or null variant is null. Every integer and floating type becomes a Number, and any
    // other type, text included, becomes its string form.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return fromBool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return fromNumber(value.toDouble());
    case QMetaType::QDate:
        return fromDate(value.toDate());
    case QMetaType::QDateTime:
        return fromDateTime(value.toDateTime());
    default:
        return fromString(value.toString());
    }
}

QDate FormulaValue::toDate() const
{
    return m_dateTime.date();
}

QDateTime FormulaValue::toDateTime() const
{
    return m_dateTime;
}

QString FormulaValue::displayText(int decimals) const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Bool:
        return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Number:
        // A non-negative count gives fixed decimals, so 3 with 2 decimals gives "3.00".
        if (decimals >= 0)
            return QString::number(m_number, 'f', decimals);
        // Whole numbers below 1e15 print without a decimal point, so 3.0 gives "3". Other numbers
        // use up to 15 significant digits: 2.5 gives "2.5" and 1e16 gives "1e+16".
        if (std::floor(m_number) == m_number && std::abs(m_number) < 1e15)
            return QString::number(static_cast<qint64>(m_number));
        return QString::number(m_number, 'g', 15);
    case Type::String:
        return m_string;
    case Type::Date:
        return ShortDateText(m_dateTime.date());
    case Type::DateTime:
        return ShortDateTimeText(m_dateTime);
    }
    return {};
}

QString FormulaValue::typeName(Type type)
{
    switch (type) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::Bool:
        return QStringLiteral("Boolean");
    case Type::Number:
        return QStringLiteral("number");
    case Type::String:
        return QStringLiteral("string");
    case Type::Date:
        return QStringLiteral("date");
    case Type::DateTime:
        return QStringLiteral("date-time");
    }
    return {};
}

static int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

std::optional<int> FormulaValue::compare(const FormulaValue &a, const FormulaValue &b)
{
    if (a.isNull() || b.isNull())
        return (a.isNull() ? 0 : 1) - (b.isNull() ? 0 : 1);
    if (a.isDateLike() && b.isDateLike()) {
        // A Date against a DateTime compares only calendar days, so a date equals any time on that
        // same day.
        if (a.m_type != b.m_type)
            return sign(a.toDate().toJulianDay() - b.toDate().toJulianDay());
        // Two values of the same date type compare to the millisecond; msecsTo is positive when a
        // is later.
        return sign(static_cast<double>(b.m_dateTime.msecsTo(a.m_dateTime)));
    }
    // Any other mix of types, such as a number and a string, has no order.
    if (a.m_type != b.m_type)
        return std::nullopt;
    switch (a.m_type) {
    case Type::Bool:
        // False orders before True.
        return int(a.m_bool) - int(b.m_bool);
    case Type::Number:
        return sign(a.m_number - b.m_number);
    case Type::String:
        return sign(a.m_string.compare(b.m_string, Qt::CaseInsensitive));
    default:
        return 0;
    }
}
