/*
 * Reads and writes the text of text-holding widgets by testing the widget's class in turn;
 * QPlainTextEdit does not derive from QTextEdit, so each has its own branch.
 */
#include "BoxText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QString BoxText(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *edit = qobject_cast<QTextEdit *>(box))
        return edit->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->currentText();
    return {};
}

void SetBoxText(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setText(text);
        line->setModified(true);
    } else if (auto *edit = qobject_cast<QTextEdit *>(box)) {
        edit->setPlainText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        plain->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(box)) {
        // setEditText only changes a combo box that has an editor; a fixed list keeps its current
        // item.
        combo->setEditText(text);
    }
}
