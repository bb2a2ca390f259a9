#pragma once

#include <QObject>

class QEvent;
class QLineEdit;
class QWidget;

// Checks a box's text as a whole number from min to max (the value check of Helpers.h, with its
// messages under the box's name). A failing box turns red, takes the focus and has its text
// selected; a passing box gets its normal background back.
bool IsPosIntOK(QLineEdit *box, long max, long min);
// Refuses a text longer than n characters with message 9067 and a red background; a text
// within the limit gets the normal background back. True when within the limit.
bool LimitLength(int n, QWidget *box);
// Removes every apostrophe from the box's text, telling the user (message 275). True when
// something was removed.
bool StripApostrophes(QWidget *box);
// The line edit the focus leaves for another control (not for a drop-down or another window),
// for the checks made when a box is left; nullptr for any other event.
QLineEdit *LeftLineEdit(QObject *watched, QEvent *event);
// Turns a box's background red (failed) or back to normal.
void MarkInvalid(QWidget *box, bool invalid);

// Refuses the apostrophe in boxes whose entries become keys or lookup values: a typed or pasted
// apostrophe is dropped and message 9129 is shown.
class ApostropheFilter : public QObject
{
    Q_OBJECT
public:
    // Installs a filter on the box (a line edit, or an editable combo box); the filter lives
    // as long as the box.
    static void install(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ApostropheFilter(QLineEdit *line);
    void refusePasted(const QString &text);

    QLineEdit *m_line;
};
