#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct FieldDef;

// The condition of the find window: one column, one operator, one value typed by the user.
// The value only ever reaches the condition as a quoted text, a checked number or a checked
// date, so whatever it holds (quotes, brackets, SQL words) is searched for and never run.
//
// - Text and memo columns: "Like" searches for the value anywhere in the column, where "*" and
//   "?" typed into the value are wild cards and every other character stands for itself; the
//   comparisons ("=", "<>", ">=", ...) compare the whole column with the value as typed, both
//   without regard to case.
// - Number and currency columns take a number, date columns a date (m/d/yyyy or yyyy-mm-dd),
//   with the comparisons only.
// Anything else does not fit the column: no condition.
class FindCriterion
{
public:
    // The operators in the order of the find window's list.
    static const QStringList &operators();

    // The condition for the column, or nullopt when the operator or the value does not fit it.
    static std::optional<QString> build(
        const FieldDef &column, const QString &op, const QString &expression);

private:
    static std::optional<QString> textCondition(
        const QString &column, const QString &op, const QString &expression);
    static std::optional<QString> numberCondition(
        const QString &column, const QString &op, const QString &expression);
    static std::optional<QString> dateCondition(
        const QString &column, const QString &op, const QString &expression);
};
