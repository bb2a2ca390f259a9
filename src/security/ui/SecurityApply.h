#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// What ApplySecurityLevel needs of the main window: the window (its buttons cmdDelete,
// cmdAdd, cmdEdit, cmdBrowse and cmdInsertRow are found by object name) and the operation that
// enables or disables a command of its command bars by key.
struct MainWindowSecurity {
    QWidget *mainWindow = nullptr;
    std::function<void(const QString &key, bool enabled)> setCommandEnabled;
};

// Applies the logged-in user's level (UserSecurityLevel, with DeleteOldItems and UseAuditTrail)
// once the main window is set up: every text box and combo box of every open window but the
// log-in is locked and every grid made read-only, then the commands and buttons of the level
// table are switched. The caller unlocks its sort-order box again afterwards.
void ApplySecurityLevel(const MainWindowSecurity &target);
// Switches only the commands and buttons of the level table (after the options changed
// DeleteOldItems or UseAuditTrail); the data controls stay as they are.
void ApplyCommandSecurity(const MainWindowSecurity &target);

// Locks the text boxes, combo boxes and grids of one window.
void LockDataControls(QWidget *window);

// One page of the options window with its caption.
struct OptionsPage {
    QString caption;
    QWidget *page = nullptr;
};

// Disables, for users who are not administrators, every page of the options window but
// "Administrator Override" and "User Options". Administrators keep all pages.
void ApplyOptionsSecurity(const QList<OptionsPage> &pages);
// The same over the group boxes (frames) of the options window, their titles as captions.
void ApplyOptionsSecurity(QWidget *optionsWindow);
