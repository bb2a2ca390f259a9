#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

// Keeps menus in step with the security state of their commands. A menu whose own command is
// disabled (a menu title such as ACTIONS, or a sub-menu such as TOOLS_DATABASE_UTILITIES)
// disables every command in it, so that none of them can be reached by another way; a menu
// with no enabled command left is disabled itself. Menus carry the key of their own command as
// object name.
class MenuStates
{
public:
    static void follow(QMenuBar *bar, const QHash<QString, QAction *> &commands);

private:
    // Answers whether the menu stays enabled.
    static bool follow(QMenu *menu, const QHash<QString, QAction *> &commands);
};
