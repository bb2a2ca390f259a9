/*
 * Builds the pieces handed to the custodian notification report: the record selection formula, the
 * formula field texts, and a file name for the exported copy. Texts become formula literals
 * through quoted, which flattens line breaks and doubles apostrophes. prepare expects a report
 * that is already open.
 */
#include "CustodianReport.h"

#include "Helpers.h"
#include "Report.h"
#include "ShortDate.h"

QString CustodianReport::quoted(const QString &text)
{
    // CR LF is replaced first so a Windows break yields one blank, not two. For example, "a\r\nb"
    // gives 'a b'.
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('\'') + DoubleApostrophes(flat) + QLatin1Char('\'');
}

QString CustodianReport::selectionFormula(const QString &custodian, const QDate &through)
{
    // Date Due is compared with <=, so actions due on the chosen date itself are included, the
    // same rule CustodianList::load uses for its count.
    return QStringLiteral("{qryCustodianNotification.Date Due} <= ") + ReportDate(through)
        + QStringLiteral(" AND {qryCustodianNotification.Custodian} = ") + QLatin1Char('\'')
        + DoubleApostrophes(custodian) + QLatin1Char('\'');
}

void CustodianReport::prepare(Report &report, const QString &companyName, const QString &custodian,
    const QDate &through, const QString &reportText)
{
    report.setSelectionFormula(selectionFormula(custodian, through));
    report.setFormulaText(QStringLiteral("{@CompanyName}"), quoted(companyName));
    report.setFormulaText(
        QStringLiteral("{@ReportTitle}"), quoted(QStringLiteral("Action Items for ") + custodian));
    report.setFormulaText(QStringLiteral("{@BetweenNowAnd}"),
        quoted(QStringLiteral("Between Now and ") + ShortDateText(through)));
    report.setFormulaText(QStringLiteral("{@ReportText}"), quoted(reportText));
}

QString CustodianReport::fileBaseName(const QString &custodian)
{
    static const QString allowed = QStringLiteral(" -_,()");
    QString name;
    for (const QChar c : custodian.trimmed()) {
        // Only ASCII letters and digits pass, so accented letters, dots and slashes become "_".
        // For example, "O'Neil/Smith" gives "O_Neil_Smith".
        const bool safe = (c.isLetterOrNumber() && c.unicode() < 0x80) || allowed.contains(c);
        name += safe ? c : QLatin1Char('_');
    }
    // The name is trimmed again after the cut to 80, since the cut may end on a blank. A name that
    // is empty or all blanks yields "Custodian".
    name = name.left(80).trimmed();
    return name.isEmpty() ? QStringLiteral("Custodian") : name;
}
