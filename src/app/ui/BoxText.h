#pragma once

#include <QString>

class QWidget;

// The text of a text box, whatever its kind (line edit, text edit, plain text edit, editable
// combo box); empty for other widgets.
QString BoxText(QWidget *box);
// Writes a box's text; a line edit is marked modified, as if the user had typed it.
void SetBoxText(QWidget *box, const QString &text);
