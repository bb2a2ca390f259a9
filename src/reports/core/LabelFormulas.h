#pragma once

#include <QList>
#include <QString>
#include <optional>

// One of the label layouts of the labels window: its caption (also its report file's name)
// and which of the window's choices it takes.
struct LabelLayout {
    QString caption;
    bool additionalFields = false;
    bool additionalText = false;
};

// What the labels window gives a label.
struct LabelChoices {
    QString companyName;
    QString dueDate; // the item's next due date as shown; empty when it has none
    QString field1; // additional fields (ItemMaster field names); empty for none
    QString field2;
    bool showText = false;
    QString text; // the additional text, lines separated by line breaks
};

// The label layouts and the formula texts the labels window puts into a label. Every text
// goes in as a string literal with its apostrophes doubled.
class LabelFormulas
{
public:
    static const QList<LabelLayout> &layouts();
    // The formula text of a formula field ("{@Name}", case ignored); no value for fields the
    // window leaves as the label has them.
    static std::optional<QString> formulaFieldValue(
        const QString &field, const LabelChoices &choices);
    // A text of several lines as one formula: the lines as literals joined with Chr(13).
    static QString multiLineLiteral(const QString &text);
    // The selection formula of one item.
    static QString itemSelection(long itemNo);
};
