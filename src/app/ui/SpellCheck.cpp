/*
 * Runs the spelling dialog over the text boxes of a window. A dynamic property marks the boxes to
 * skip. SpellCheckableBoxes walks every child widget and keeps the editable boxes that hold text.
 * SpellCheck loads the dictionary once, feeds each box's text in turn to one frmSpelling dialog,
 * and writes back changed text before deciding whether to stop.
 */
#include "SpellCheck.h"

#include "BoxText.h"

#include "Messages.h"
#include "ProcedureStack.h"
#include "SpellChecker.h"
#include "SpellDictionary.h"
#include "frmSpelling.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace
{

const char SkippedProperty[] = "calidoraSkipSpelling";

bool isCheckable(QWidget *box)
{
    // A disabled box, or one marked with the skip property, is never offered.
    if (!box->isEnabled() || box->property(SkippedProperty).toBool())
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return !line->isReadOnly() && line->echoMode() == QLineEdit::Normal;
    if (auto *edit = qobject_cast<QTextEdit *>(box))
        return !edit->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return !plain->isReadOnly();
    return false;
}

} // namespace

void SetSkippedBySpellCheck(QWidget *box)
{
    if (box)
        box->setProperty(SkippedProperty, true);
}

QList<QWidget *> SpellCheckableBoxes(QWidget *window)
{
    QList<QWidget *> boxes;
    if (!window)
        return boxes;
    // findChildren is recursive, so boxes inside nested containers are found too.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Boxes inside other editors (the line edit of a combo box, a spin box) are skipped.
        if (qobject_cast<QLineEdit *>(child) && child->parentWidget()
            && child->parentWidget()->inherits("QComboBox"))
            continue;
        if (qobject_cast<QLineEdit *>(child) && child->parentWidget()
            && child->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        // Empty boxes are left out and do not count in the total.
        if (isCheckable(child) && !BoxText(child).isEmpty())
            boxes.append(child);
    }
    return boxes;
}

int SpellCheck(QWidget *window, const QString &dictionaryBase, const QString &personalList)
{
    ProcGuard guard(QStringLiteral("SpellCheck"), QStringLiteral("modGenericProcedures"));
    // The active window may itself be null; then no boxes are found and the closing message
    // reports 0.
    if (!window)
        window = QApplication::activeWindow();
    SpellDictionary dictionary(
        dictionaryBase.isEmpty() ? SpellDictionary::defaultBase() : dictionaryBase,
        personalList.isEmpty() ? SpellDictionary::defaultPersonalList() : personalList);
    // A missing dictionary ends the check before the dialog is built, answering 0.
    if (!dictionary.isLoaded()) {
        ShowMessage(QStringLiteral("SpellCheck"), QStringLiteral("Empty"), MsgExclamation,
            GetMessage(9108), 9108);
        return 0;
    }
    SpellChecker checker(dictionary);
    frmSpelling dialog(checker, window);
    int count = 0;
    for (QWidget *box : SpellCheckableBoxes(window)) {
        // When begin answers false the dialog is not shown, but the box still counts as checked.
        if (dialog.begin(BoxText(box))) {
            const bool finished = dialog.exec() == QDialog::Accepted;
            // The text is written back even after Cancel, so corrections made before cancelling
            // are kept.
            if (dialog.text() != BoxText(box))
                SetBoxText(box, dialog.text());
            if (!finished)
                return count;
        }
        ++count;
    }
    ShowMessage(QStringLiteral("SpellCheck"), QStringLiteral("Empty"), MsgOk,
        QString::number(count) + QLatin1Char(' ') + GetMessage(273), 273);
    return count;
}
