#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QPushButton;

// The row of buttons under the main window's pages: Go To, Delete, Add, Update, Edit and Exit,
// spread evenly, each with its picture.
class LowerBar : public QWidget
{
    Q_OBJECT

public:
    // clicks: the action of each button by name (cmdGoto, cmdDelete, cmdAdd, cmdUpdate, cmdEdit,
    // cmdExit).
    LowerBar(const QHash<QString, std::function<void()>> &clicks, QWidget *parent);

    // A button by name; null for another name.
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }

private:
    QHash<QString, QPushButton *> m_buttons;
};
