#pragma once

#include <QList>
#include <QString>

class QWidget;

// Marks a box that holds a code or a number (a model or serial number): the spelling check
// skips it.
void SetSkippedBySpellCheck(QWidget *box);

// The text boxes of a window whose spelling can be checked: line edits, text edits and plain
// text edits that hold text, can be edited, are enabled, do not hide what is typed (password
// boxes are never shown in the spelling dialog) and are not marked as holding a code.
QList<QWidget *> SpellCheckableBoxes(QWidget *window);

// Checks the spelling of every such text box of the window (the active window when none is
// given) with the spelling dialog, writes the corrected texts back, and ends with the number
// of boxes checked (message 273). Message 9108 when the dictionary is missing. Cancel stops
// the check and keeps the changes made so far. Answers the number of boxes checked.
int SpellCheck(QWidget *window = nullptr, const QString &dictionaryBase = QString(),
    const QString &personalList = QString());
