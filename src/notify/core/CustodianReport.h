#pragma once

#include <QDate>
#include <QString>

class Report;

// The report mailed to one custodian ("Custodian Notification.rpt"): the custodian's open
// actions due on or before the chosen date, with the company name, a title naming the
// custodian, the date and the text typed in the notification window.
class CustodianReport
{
public:
    static QString reportName() { return QStringLiteral("Custodian Notification"); }

    // "{qryCustodianNotification.Date Due} <= Date(y, m, d) AND
    // {qryCustodianNotification.Custodian} = 'name'": the custodian is compared exactly, so a
    // name holding wildcard characters selects no other custodian's rows.
    static QString selectionFormula(const QString &custodian, const QDate &through);

    // Sets the selection and the formula fields CompanyName, ReportTitle, BetweenNowAnd and
    // ReportText of an open report. Texts are quoted for the formula language, whatever
    // characters they hold. Throws ReportError.
    static void prepare(Report &report, const QString &companyName, const QString &custodian,
        const QDate &through, const QString &reportText);

    // A file name (without extension) for the custodian's export: every character that is not
    // a letter, digit, blank, "-", "_", "," or "(" ")" becomes "_", so that no name can reach
    // another folder or hide as a dot file; never empty, at most 80 characters.
    static QString fileBaseName(const QString &custodian);

    // A text as a formula text literal: between apostrophes, each apostrophe doubled, line
    // breaks as blanks.
    static QString quoted(const QString &text);
};
