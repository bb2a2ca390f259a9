#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the log-in, override, password and user windows share.
namespace SecurityForms
{

// A row of buttons, right-aligned, on a bar whose object name is the bar's key.
QWidget *commandBar(const QString &key, const QList<QPushButton *> &buttons, QWidget *parent);
// The command bar of a log-in style window with its buttons "cmdOK" and "cmdCancel", made here.
QWidget *okCancelBar(
    const QString &key, QPushButton *&cmdOK, QPushButton *&cmdCancel, QWidget *parent);

// Refuses further tries for a while: disables the button and enables it again afterwards.
void holdOff(QPushButton *button, qint64 milliseconds);

// Shows a refusal of an entry (catalogue text of id, not logged, with the given icon), then
// puts the focus in the box and selects its text. prefix, when given, comes before the text
// with a blank between.
void refuse(QLineEdit *box, const QString &procedure, long id, unsigned icon,
    const QString &prefix = QString());

// Shows why a new password is refused (the first broken check of PasswordRule) and answers
// false; true when it is acceptable and confirmed.
bool verifyPassword(const QString &password, const QString &confirmation);

} // namespace SecurityForms
