#pragma once

#include "ReportChoices.h"

#include <QDate>
#include <QString>
#include <optional>

// The texts the report window gives the report engine: the selection formula of each built-in
// report, the value of each formula field the program fills and the next-days heading.
// Every text put into a formula as a string literal has its apostrophes doubled.
class ReportFormulas
{
public:
    // The grouping entry that means no grouping.
    static QString dontGroup();

    // 'text' with every apostrophe inside doubled.
    static QString literal(const QString &text);

    // The record selection formula of a report file's name (without ".rpt"); empty for reports
    // that have none.
    static QString selectionFormula(
        const QString &report, const ReportChoices &choices, const QDate &today);

    // The heading for the items due up to date.
    static QString nextDaysText(const QDate &date, const QDate &today);

    // The formula text for a formula field ("{@Name}", case ignored); no value when the
    // program leaves that field as the report has it.
    static std::optional<QString> formulaFieldValue(const QString &field,
        const ReportChoices &choices, const QDate &today, const QString &companyName);

private:
    static QString itemTypeCondition(const QString &itemType);
};
