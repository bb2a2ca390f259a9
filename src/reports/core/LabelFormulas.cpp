/*
 * Holds the fixed list of label layouts and builds the formula texts that the labels window writes
 * into a label. Captions and text become literals, chosen fields become {ItemMaster.…} references,
 * and one item gets its own selection formula.
 */
#include "LabelFormulas.h"

#include "ReportFormulas.h"

#include <QRegularExpression>

const QList<LabelLayout> &LabelFormulas::layouts()
{
    static const QList<LabelLayout> list = {
        { QStringLiteral("All Purpose Label"), true, false },
        { QStringLiteral("File Label"), false, false },
        { QStringLiteral("Cal Not Req'd Label"), false, false },
        { QStringLiteral("Custom Label"), true, true },
        { QStringLiteral("Equipment Label"), false, false },
    };
    return list;
}

QString LabelFormulas::multiLineLiteral(const QString &text)
{
    // \r\n comes first in the alternation, so a Windows line break becomes one Chr(13), not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString formula = ReportFormulas::literal(text);
    // The replacement closes the quoted literal, appends Chr(13) and opens a new literal, so 'A',
    // a line break and 'B' become 'A'+Chr(13)+'B'.
    return formula.replace(lineBreak, QStringLiteral("'+Chr(13)+'"));
}

QString LabelFormulas::itemSelection(long itemNo)
{
    // For item 42 this gives {ItemMaster.Item No} = 42.
    return QStringLiteral("{ItemMaster.Item No} = ") + QString::number(itemNo);
}

std::optional<QString> LabelFormulas::formulaFieldValue(const QString &field, const LabelChoices &c)
{
    // Lowering the name makes the match ignore case; every constant compared below is already
    // lower case.
    const QString name = field.toLower();
    const auto fieldReference = [](const QString &fieldName) {
        // An empty choice gives an empty formula, which is still a value and so replaces the
        // label's own formula.
        return fieldName.isEmpty() ? QString()
                                   : QStringLiteral("{ItemMaster.") + fieldName + QLatin1Char('}');
    };
    if (name == QStringLiteral("{@companyname}"))
        return ReportFormulas::literal(c.companyName);
    if (name == QStringLiteral("{@datedue}"))
        return ReportFormulas::literal(QStringLiteral("Date Due: ") + c.dueDate);
    if (name == QStringLiteral("{@userselectedfield1}"))
        return fieldReference(c.field1);
    if (name == QStringLiteral("{@userselectedfield2}"))
        return fieldReference(c.field2);
    if (name == QStringLiteral("{@fieldname1}"))
        return ReportFormulas::literal(c.field1);
    if (name == QStringLiteral("{@fieldname2}"))
        return ReportFormulas::literal(c.field2);
    // With the text turned off, the field still gets an empty formula rather than no value.
    if (name == QStringLiteral("{@showtext}"))
        return c.showText ? multiLineLiteral(c.text) : QString();
    return std::nullopt;
}
