/*
 * Carries the logged-in user's level to the open windows. ApplySecurityLevel first locks data
 * controls window by window through LockDataControls, then hands over to ApplyCommandSecurity.
 * ApplyCommandSecurity takes its command and button switches from the SecurityLevels plan for the
 * level and the two settings. The options-window overloads work apart from these: the widget one
 * collects its group boxes as captioned pages and passes them to the list one, which asks
 * SecurityLevels page by page.
 */
#include "SecurityApply.h"

#include "SecurityLevels.h"
#include "cApp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void LockDataControls(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        // The line edit inside an editable combo box goes with its combo box.
        if (!qobject_cast<QComboBox *>(box->parentWidget()))
            box->setReadOnly(true);
    }
    for (QTextEdit *box : window->findChildren<QTextEdit *>())
        box->setReadOnly(true);
    for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>())
        box->setReadOnly(true);
    for (QComboBox *box : window->findChildren<QComboBox *>())
        box->setEnabled(false);
    // With no edit triggers, selecting and scrolling in a grid still work; only editing in place
    // stops.
    for (QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) {
        // The drop-down list of a combo box is not a grid.
        if (!qobject_cast<QComboBox *>(grid->parentWidget()))
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void ApplySecurityLevel(const MainWindowSecurity &target)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped here, but the main window below is locked whether it is shown
        // or not.
        if (window->objectName() != QLatin1String("frmLogin") && !window->isHidden())
            LockDataControls(window);
    }
    if (target.mainWindow)
        LockDataControls(target.mainWindow);
    ApplyCommandSecurity(target);
}

void ApplyCommandSecurity(const MainWindowSecurity &target)
{
    const cApp &app = App();
    const SecurityPlan plan
        = SecurityLevels::plan(app.UserSecurityLevel(), app.DeleteOldItems(), app.UseAuditTrail());
    if (target.setCommandEnabled)
        for (const CommandSwitch &s : plan.commands)
            target.setCommandEnabled(s.key, s.enabled);
    if (!target.mainWindow)
        return;
    // A button the main window does not have is skipped; command switches need setCommandEnabled
    // instead.
    for (const CommandSwitch &s : plan.buttons)
        if (auto *button = target.mainWindow->findChild<QAbstractButton *>(s.key))
            button->setEnabled(s.enabled);
}

void ApplyOptionsSecurity(const QList<OptionsPage> &pages)
{
    const QString level = App().UserSecurityLevel();
    // Pages are only ever disabled here; a page the level allows keeps whatever state it had.
    for (const OptionsPage &p : pages)
        if (p.page && !SecurityLevels::optionPageEnabled(level, p.caption))
            p.page->setEnabled(false);
}

void ApplyOptionsSecurity(QWidget *optionsWindow)
{
    QList<OptionsPage> pages;
    for (QGroupBox *frame : optionsWindow->findChildren<QGroupBox *>())
        pages.append({ frame->title(), frame });
    ApplyOptionsSecurity(pages);
}
