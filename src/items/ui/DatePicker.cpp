/*
 * Wraps QDateEdit so that one sentinel date, set as the minimum, stands for an empty value shown
 * as blank. The wrapper also signals when the calendar popup opens and closes.
 */
#include "DatePicker.h"

#include "DueRule.h"

#include <QCalendarWidget>
#include <QEvent>

namespace
{
// Sentinel for the empty picker. Because it is also the minimum date, QDateEdit shows the blank
// special value text for it.
const QDate kEmpty(1752, 9, 14);
}

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(ShortDateFormat());
    m_popup = calendarWidget()->window();
    // The filter is installed only when the popup is its own window, so the picker's window never
    // triggers the signal.
    if (m_popup && m_popup != window())
        m_popup->installEventFilter(this);
}

QDate DatePicker::value() const
{
    return date() == kEmpty ? QDate() : date();
}

void DatePicker::setValue(const QDate &date)
{
    setDate(date.isValid() ? date : kEmpty);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Show)
        emit dropDownChanged(true);
    if (watched == m_popup && event->type() == QEvent::Hide)
        emit dropDownChanged(false);
    // The event is passed on and never consumed.
    return QDateEdit::eventFilter(watched, event);
}
