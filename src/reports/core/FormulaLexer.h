#pragma once

#include "FormulaValue.h"

#include <QList>
#include <QString>

// One token of a formula.
struct FormulaToken {
    enum class Kind { End, Number, String, Field, FormulaRef, Identifier, Operator };
    Kind kind = Kind::End;
    int position = 0;
    QString text; // identifier or operator text; formula name for FormulaRef
    QString table; // Field: the table name
    QString field; // Field: the field name
    double number = 0;
};

// Splits formula text into tokens: {Table.Field}, {@Name}, 'text' and "text" (the quote doubled
// inside), numbers, names and operators. Throws FormulaError for text it cannot read.
class FormulaLexer
{
public:
    static QList<FormulaToken> tokenize(const QString &text);

private:
    explicit FormulaLexer(const QString &text)
        : m_text(text)
    {
    }
    FormulaToken next();
    FormulaToken readBraced();
    FormulaToken readString();
    FormulaToken readNumber();
    FormulaToken readIdentifier();
    FormulaToken readOperator();

    const QString &m_text;
    int m_pos = 0;
};
