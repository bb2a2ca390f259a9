/*
 * Turns one find-window entry (column, operator, typed value) into a SQL condition text, or
 * nullopt when they don't fit together. build checks the operator and value, then dispatches on
 * the column type to a text, number or date builder. The typed value enters the result only as a
 * quoted string, a number reprinted by numberText, or a date reformatted by SqlDate.
 */
#include "FindCriterion.h"

#include "Field.h"
#include "Helpers.h"
#include "JetSql.h"
#include "ShortDate.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace
{
// One shared spelling of the Like operator for the operator list and the checks that compare
// against it.
const QString kLike = QStringLiteral("Like");

QString bracketed(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// Wraps the text in single quotes after passing it through DoubleApostrophes.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + DoubleApostrophes(text) + QLatin1Char('\'');
}

// A Like pattern in which only "*" and "?" are wild cards: an opening bracket is put in
// brackets of its own, so that it stands for itself.
QString literalBrackets(const QString &expression)
{
    // Example: "a[1]" becomes "a[[]1]", so the bracket is matched as a character instead of
    // opening a character class.
    QString out;
    for (const QChar c : expression) {
        if (c == QLatin1Char('['))
            out += QStringLiteral("[[]");
        else
            out += c;
    }
    return out;
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    // The C locale comes first, so "1.5" parses everywhere; the user's locale is the fallback,
    // e.g. "1,5" where the comma is the decimal sign. Infinity and NaN are rejected.
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // Whole numbers below 1e15 print without a fraction or exponent (3.0 gives "3"). Anything else
    // gets 17 significant digits, so the double reads back exactly.
    if (std::abs(value) < 1e15 && value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

std::optional<QDate> date(const QString &text)
{
    // The ISO form is tried first and cut to its first 10 characters (yyyy-mm-dd); otherwise the
    // short-date parser is tried.
    const QString iso = JetSql::isoDate(text);
    if (!iso.isEmpty())
        return QDate::fromString(iso.left(10), Qt::ISODate);
    const QDate local = ParseShortDate(text);
    if (local.isValid())
        return local;
    return std::nullopt;
}
} // namespace

const QStringList &FindCriterion::operators()
{
    static const QStringList ops = { kLike, QStringLiteral("="), QStringLiteral("<>"),
        QStringLiteral(">="), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral("<") };
    return ops;
}

std::optional<QString> FindCriterion::build(
    const FieldDef &column, const QString &op, const QString &expression)
{
    // A blank value, an unknown operator or a nameless column gives nullopt before any column type
    // is looked at. Text values are passed untrimmed, so their spaces are searched for; number and
    // date values are trimmed.
    if (!operators().contains(op) || expression.trimmed().isEmpty() || column.name.isEmpty())
        return std::nullopt;
    if (column.type == dbText || column.type == dbMemo)
        return textCondition(column.name, op, expression);
    if (IsNumberType(column.type))
        return numberCondition(column.name, op, expression.trimmed());
    if (column.type == dbDate)
        return dateCondition(column.name, op, expression.trimmed());
    // Column types other than text, memo, number and date, such as yes/no, get no condition.
    return std::nullopt;
}

std::optional<QString> FindCriterion::textCondition(
    const QString &column, const QString &op, const QString &expression)
{
    if (op == kLike) {
        // Example: column Name with value "a*b" gives [Name] Like '*a*b*'.
        const QString pattern = QLatin1Char('*') + literalBrackets(expression) + QLatin1Char('*');
        return bracketed(column) + QStringLiteral(" Like ") + quoted(pattern);
    }
    // Example: "=" with "Abc" gives LCase([Name]) = LCase('Abc'), which compares without regard to
    // case.
    return QStringLiteral("LCase(%1) %2 LCase(%3)").arg(bracketed(column), op, quoted(expression));
}

std::optional<QString> FindCriterion::numberCondition(
    const QString &column, const QString &op, const QString &expression)
{
    const auto value = number(expression);
    // Like is not offered for numbers; an unparsable value also gives nullopt. Example: ">=" with
    // "12.50" on Cost gives [Cost] >= 12.5.
    if (op == kLike || !value)
        return std::nullopt;
    return bracketed(column) + QLatin1Char(' ') + op + QLatin1Char(' ') + numberText(*value);
}

std::optional<QString> FindCriterion::dateCondition(
    const QString &column, const QString &op, const QString &expression)
{
    const auto value = date(expression);
    // Like is refused for dates as well; an unparsable date gives nullopt.
    if (op == kLike || !value)
        return std::nullopt;
    return bracketed(column) + QLatin1Char(' ') + op + QLatin1Char(' ') + SqlDate(*value);
}
