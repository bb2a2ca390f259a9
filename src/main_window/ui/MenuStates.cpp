/*
 * Walks the menu bar depth first. A disabled menu command is pushed down to every entry under it,
 * and then each menu left with no enabled entry is disabled too.
 */
#include "MenuStates.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void MenuStates::follow(QMenuBar *bar, const QHash<QString, QAction *> &commands)
{
    for (QAction *title : bar->actions())
        if (QMenu *menu = title->menu())
            follow(menu, commands);
}

bool MenuStates::follow(QMenu *menu, const QHash<QString, QAction *> &commands)
{
    const QAction *own = commands.value(menu->objectName());
    // A menu without a command of its own counts as enabled.
    const bool ownEnabled = !own || own->isEnabled();
    bool anyEnabled = false;
    for (QAction *entry : menu->actions()) {
        // Hidden entries and separators do not count, so a menu holding only these ends disabled.
        if (entry->isSeparator() || !entry->isVisible())
            continue;
        if (QMenu *sub = entry->menu()) {
            if (!ownEnabled)
                sub->menuAction()->setEnabled(false);
            // The recursive call comes first, so every sub-menu is still visited after an enabled
            // entry has been found.
            anyEnabled = follow(sub, commands) || anyEnabled;
            continue;
        }
        if (!ownEnabled)
            entry->setEnabled(false);
        anyEnabled = anyEnabled || entry->isEnabled();
    }
    const bool enabled = ownEnabled && anyEnabled;
    menu->menuAction()->setEnabled(enabled);
    return enabled;
}
