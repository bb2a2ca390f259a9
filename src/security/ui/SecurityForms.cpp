/*
 * Builds and drives the small pieces the security windows share: button bars, a timed lock-out of
 * a button, and the messages for a refused entry or password.
 */
#include "SecurityForms.h"

#include "Messages.h"
#include "PasswordRule.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace SecurityForms
{

QWidget *commandBar(const QString &key, const QList<QPushButton *> &buttons, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(key);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 6, 0, 0);
    // The stretch before the buttons pushes them to the right edge.
    row->addStretch(1);
    for (QPushButton *button : buttons) {
        // Without auto-default, the dialog does not turn Enter in a text box into a button press;
        // each window connects returnPressed itself.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        row->addWidget(button);
    }
    return bar;
}

QWidget *okCancelBar(
    const QString &key, QPushButton *&cmdOK, QPushButton *&cmdCancel, QWidget *parent)
{
    cmdOK = new QPushButton(QStringLiteral("&OK"), parent);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), parent);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    return commandBar(key, { cmdOK, cmdCancel }, parent);
}

void holdOff(QPushButton *button, qint64 milliseconds)
{
    // A wait of zero or less leaves the button as it is.
    if (milliseconds <= 0)
        return;
    button->setEnabled(false);
    // The wait is capped at one hour, which keeps it inside int. With the button as context, the
    // timer is dropped if the button is destroyed first.
    QTimer::singleShot(int(qMin<qint64>(milliseconds, 3600 * 1000)), button,
        [button] { button->setEnabled(true); });
}

void refuse(QLineEdit *box, const QString &procedure, long id, unsigned icon, const QString &prefix)
{
    const QString text
        = prefix.isEmpty() ? GetMessage(id) : prefix + QLatin1Char(' ') + GetMessage(id);
    ShowMessage(procedure, QStringLiteral("Empty"), icon | MsgNoLog, text, id);
    box->setFocus();
    box->selectAll();
}

bool verifyPassword(const QString &password, const QString &confirmation)
{
    const auto problem = PasswordRule::check(password, confirmation);
    if (!problem)
        return true;
    ShowMessage(QStringLiteral("VerifyPassword"), QStringLiteral("Empty"),
        MsgExclamation | MsgNoLog, PasswordRule::text(*problem), problem->number);
    return false;
}

} // namespace SecurityForms
