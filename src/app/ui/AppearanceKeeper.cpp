/*
 * Watches Show events of every object in the application and styles each program window on its
 * first show, once the application object exists. The filter always returns false, so every event
 * still reaches its receiver.
 */
#include "AppearanceKeeper.h"

#include "Appearance.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>

namespace
{
bool isProgramWindow(const QWidget *widget)
{
    return widget->isWindow()
        && (qobject_cast<const QDialog *>(widget) || qobject_cast<const QMainWindow *>(widget))
        && widget->objectName().startsWith(QLatin1String("frm"));
}
} // namespace

AppearanceKeeper::AppearanceKeeper(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

AppearanceKeeper::~AppearanceKeeper()
{
    qApp->removeEventFilter(this);
}

bool AppearanceKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !HasApp())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    // SetAppearance makes FollowsAppearance true, so later shows skip the window.
    if (isProgramWindow(window) && !FollowsAppearance(window)) {
        SetAppearance(window);
        ClearToolTips(window);
    }
    return false;
}
