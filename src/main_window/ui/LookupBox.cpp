/*
 * Makes a combo box that keeps its list sorted without regard to case and keeps typed text across
 * list changes. While locked it refuses every change through the read-only line edit and the
 * overridden popup, key and wheel handlers.
 */
#include "LookupBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

LookupBox::LookupBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Typed text and Enter never add an entry, so values come only through setValues and addValue.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
}

void LookupBox::setValues(QStringList values)
{
    std::sort(values.begin(), values.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString text = currentText();
    // Signals are blocked so clearing and refilling announce no change of text, and then the saved
    // text is put back.
    const QSignalBlocker blocker(this);
    clear();
    addItems(values);
    setEditText(text);
}

void LookupBox::addValue(const QString &value)
{
    if (value.isEmpty() || findText(value, Qt::MatchFixedString) >= 0)
        return;
    // MatchFixedString compares without case, so "apple" is not added beside "Apple". The scan
    // stops at the first entry not less than the value: with Brass and Steel, "copper" goes to row
    // 1.
    int row = 0;
    while (row < count() && itemText(row).compare(value, Qt::CaseInsensitive) < 0)
        ++row;
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    insertItem(row, value);
    setEditText(text);
}

void LookupBox::setLocked(bool locked)
{
    m_locked = locked;
    lineEdit()->setReadOnly(locked);
}

void LookupBox::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

void LookupBox::keyPressEvent(QKeyEvent *event)
{
    if (!m_locked) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Tab and the like still move the focus; everything that would change the text is dropped.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ignored, Tab and Backtab pass on to the parent, which moves the focus.
        event->ignore();
        return;
    default:
        event->accept();
    }
}

void LookupBox::wheelEvent(QWheelEvent *event)
{
    // While locked the wheel goes to the parent instead of stepping through the list.
    if (m_locked)
        event->ignore();
    else
        QComboBox::wheelEvent(event);
}
