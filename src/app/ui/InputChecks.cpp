/*
 * Checks and marks the contents of entry boxes. MarkInvalid keeps a box's own background colour in
 * a dynamic property while the box is shown red, so the value checks can turn it red and back any
 * number of times. ApostropheFilter attaches to a line edit as its child and event filter. It
 * refuses the apostrophe at the key press, and through textEdited it also removes apostrophes that
 * arrive without a key press, such as pasted text.
 */
#include "InputChecks.h"

#include "BoxText.h"

#include "Helpers.h"
#include "Messages.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace
{
// Holds the box's own Base colour while it is shown red; when the property is set, the box is
// currently marked.
const char *NormalBase = "calidoraNormalBase";
const QLatin1Char Apostrophe('\'');

void refuseApostrophe(QWidget *box)
{
    ShowMessage(box ? box->objectName() : QString(), QStringLiteral("Empty"), MsgNoLog,
        GetMessage(9129), 9129);
}
} // namespace

void MarkInvalid(QWidget *box, bool invalid)
{
    if (!box)
        return;
    QPalette palette = box->palette();
    if (invalid) {
        // Only the first marking records the colour, so marking a red box again never saves red as
        // its normal colour.
        if (!box->property(NormalBase).isValid())
            box->setProperty(NormalBase, palette.color(QPalette::Base));
        palette.setColor(QPalette::Base, QColor(255, 0, 0));
    } else {
        const QVariant normal = box->property(NormalBase);
        // A box that was never marked has nothing to restore and keeps its palette as it is.
        if (!normal.isValid())
            return;
        palette.setColor(QPalette::Base, normal.value<QColor>());
        // Clearing the property lets the next failure record the normal colour afresh.
        box->setProperty(NormalBase, QVariant());
    }
    box->setPalette(palette);
}

bool IsPosIntOK(QLineEdit *box, long max, long min)
{
    if (!box)
        return false;
    const bool ok = IsPosIntOK(box->text(), max, min, box->objectName());
    MarkInvalid(box, !ok);
    if (!ok) {
        box->setFocus();
        box->selectAll();
    }
    return ok;
}

QLineEdit *LeftLineEdit(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return nullptr;
    // Focus that moves to a drop-down or to another window is not the user leaving the box, so no
    // check runs then.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return nullptr;
    return qobject_cast<QLineEdit *>(watched);
}

bool LimitLength(int n, QWidget *box)
{
    if (!box)
        return false;
    // The limit counts characters: with n = 10, an 11-character text fails and 10 characters pass.
    const bool within = BoxText(box).size() <= n;
    if (!within) {
        ShowMessage(box->objectName(), QStringLiteral("LimitLength"), MsgNoLog,
            GetMessage(9067) + QLatin1Char(' ') + QString::number(n)
                + QStringLiteral(" characters."),
            9067);
    }
    MarkInvalid(box, !within);
    return within;
}

bool StripApostrophes(QWidget *box)
{
    const QString text = BoxText(box);
    if (!text.contains(Apostrophe))
        return false;
    SetBoxText(box, QString(text).remove(Apostrophe));
    ShowMessage(box->objectName(), QStringLiteral("Empty"), MsgNoLog, GetMessage(275), 275);
    return true;
}

void ApostropheFilter::install(QWidget *box)
{
    QLineEdit *line = qobject_cast<QLineEdit *>(box);
    // For an editable combo box the filter goes on its inner line edit. A non-editable combo box
    // has no line edit and is left without a filter.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        line = combo->lineEdit();
    if (!line)
        return;
    // The filter is parented to the line edit, so it is deleted together with the box.
    auto *filter = new ApostropheFilter(line);
    line->installEventFilter(filter);
}

ApostropheFilter::ApostropheFilter(QLineEdit *line)
    : QObject(line)
    , m_line(line)
{
    connect(line, &QLineEdit::textEdited, this, &ApostropheFilter::refusePasted);
}

bool ApostropheFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->text().contains(Apostrophe)) {
        refuseApostrophe(m_line);
        // Returning true swallows the key press, so the apostrophe never reaches the text.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ApostropheFilter::refusePasted(const QString &text)
{
    if (!text.contains(Apostrophe))
        return;
    // Example: for "ab'c'd" with the cursor at 4 (after "ab'c"), one apostrophe lies before the
    // cursor. The text becomes "abcd" and the cursor moves to 3, still after the c. setText does
    // not emit textEdited, so this slot does not run again.
    const int cursor = m_line->cursorPosition();
    const int removedBefore = static_cast<int>(text.left(cursor).count(Apostrophe));
    m_line->setText(QString(text).remove(Apostrophe));
    m_line->setCursorPosition(cursor - removedBefore);
    refuseApostrophe(m_line);
}
