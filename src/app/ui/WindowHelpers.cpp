/*
 * Saves, restores and centres top-level windows, and switches tool tips and always-on-top.
 * Positions are stored per window object name as the inside rectangle plus a maximised flag.
 * Restoring fits that rectangle into the available area of the screen under its centre, less the
 * frame, so a window saved on a screen since removed still lands on a screen. While ShowToolTips
 * is off, tool tips wait in a dynamic property, and each window applies the setting again whenever
 * settings are stored.
 */
#include "WindowHelpers.h"

#include "Messages.h"
#include "SettingsEvents.h"
#include "cApp.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace
{
const QString Section = QStringLiteral("FormLocations");
// The smallest width and height a fitted window is given.
const int MinimumSize = 33;

QScreen *screenOf(const QWidget *window, const QPoint &point)
{
    // The screen is taken from the point, then from the window, then the primary screen.
    if (QScreen *screen = QGuiApplication::screenAt(point))
        return screen;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QRect availableArea(QScreen *screen)
{
    // With no screen at all, a fixed area at the origin is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The width of the window's frame on each side. Before the window system has framed the
// window it is not known: a title bar of the style's height is assumed.
QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const QMargins known(inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom());
    // A frameless window really has zero margins; only a framed window with zero margins is
    // treated as not yet framed.
    if (!known.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return known;
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

QString key(const char *name, const QWidget *window)
{
    // Example: "FormLeft" and the window name "frmMain" give the key "FormLeftfrmMain".
    return QLatin1String(name) + window->objectName();
}

int readInt(const QWidget *window, const char *name, int defaultValue)
{
    bool ok = false;
    const int value
        = App().GetSetting(Section, key(name, window), QString::number(defaultValue)).toInt(&ok);
    // A missing or non-numeric value falls back to the default.
    return ok ? value : defaultValue;
}

void saveInt(const QWidget *window, const char *name, int value)
{
    App().SaveSetting(Section, key(name, window), QString::number(value));
}

void loadPosition(QWidget *window)
{
    // Left and top default to 0, and width and height to the current size, so a window never saved
    // reads a top of 0 and is centred.
    const QRect saved(readInt(window, "FormLeft", 0), readInt(window, "FormTop", 0),
        readInt(window, "FormWidth", window->width()),
        readInt(window, "FormHeight", window->height()));
    const std::optional<QRect> placed = RestoredGeometry(
        saved, availableArea(screenOf(window, saved.center())), frameMargins(window));
    if (!placed) {
        CenterForm(window);
        return;
    }
    window->setGeometry(*placed);
    // Maximising comes after the normal geometry, so un-maximising returns to the saved rectangle.
    if (readInt(window, "FormMaximized", 0) == 1)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

// The inside of the window is saved and restored, never its frame: the frame is not known
// yet when a window is placed before it is first shown.
void savePosition(QWidget *window)
{
    const bool maximised = window->isMaximized() || window->isFullScreen();
    // normalGeometry gives the rectangle the window returns to, not the one filling the screen.
    const QRect inside = maximised ? window->normalGeometry() : window->geometry();
    saveInt(window, "FormLeft", inside.left());
    saveInt(window, "FormTop", inside.top());
    saveInt(window, "FormWidth", inside.width());
    saveInt(window, "FormHeight", inside.height());
    saveInt(window, "FormMaximized", maximised ? 1 : 0);
}
} // namespace

QRect FittedGeometry(const QRect &inside, const QRect &available, const QMargins &frame)
{
    // Example: available (0,0,1920,1040) with a 30-pixel title bar gives the room
    // (0,30,1920,1010). A saved (1800,500,400,300) keeps its size and top, and its left becomes
    // min(1800, 1920-400) = 1520, so the window moves back onto the screen.
    const QRect room = available.marginsRemoved(frame);
    const int width = std::max(MinimumSize, std::min(inside.width(), room.width()));
    const int height = std::max(MinimumSize, std::min(inside.height(), room.height()));
    const int left = std::max(room.left(), std::min(inside.left(), room.right() + 1 - width));
    const int top = std::max(room.top(), std::min(inside.top(), room.bottom() + 1 - height));
    return QRect(left, top, width, height);
}

std::optional<QRect> RestoredGeometry(
    const QRect &saved, const QRect &available, const QMargins &frame)
{
    // A top of 0 is read as "never saved", so a window saved exactly at top 0 is centred as well.
    if (saved.top() == 0)
        return std::nullopt;
    return FittedGeometry(saved, available, frame);
}

void FormPosition(const QString &action, QWidget *window)
{
    // Minimised or hidden windows neither load nor save.
    if (!window || window->isMinimized() || window->isHidden())
        return;
    // The action is matched without regard to case; any other action does nothing.
    if (action.compare(QLatin1String("Load"), Qt::CaseInsensitive) == 0) {
        // A maximised window keeps its state and is not moved.
        if (!window->isMaximized())
            loadPosition(window);
    } else if (action.compare(QLatin1String("Unload"), Qt::CaseInsensitive) == 0) {
        savePosition(window);
    }
}

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    const QRect available = availableArea(screenOf(window, window->geometry().center()));
    const QMargins frame = frameMargins(window);
    QRect inside(QPoint(), window->size());
    // The window is centred in the room below the frame, then fitted, so a window larger than the
    // screen shrinks to fit.
    inside.moveCenter(available.marginsRemoved(frame).center());
    window->setGeometry(FittedGeometry(inside, available, frame));
}

namespace
{
const char *const kHiddenTip = "hiddenToolTip";
const char *const kFollowsTips = "followsShowToolTips";

// Empties the tool tips (keeping each text aside) or gives them back, as ShowToolTips says.
void applyToolTips(QWidget *window)
{
    const bool show = App().ShowToolTips();
    QList<QWidget *> controls = window->findChildren<QWidget *>();
    // The window itself is included with its controls.
    controls.prepend(window);
    for (QWidget *control : std::as_const(controls)) {
        const QVariant hidden = control->property(kHiddenTip);
        // Only tips this code hid are given back.
        if (show && hidden.isValid()) {
            control->setToolTip(hidden.toString());
            control->setProperty(kHiddenTip, QVariant());
        } else if (!show && !control->toolTip().isEmpty()) {
            control->setProperty(kHiddenTip, control->toolTip());
            control->setToolTip(QString());
        }
    }
}
} // namespace

void ClearToolTips(QWidget *window)
{
    if (!window)
        return;
    // With ShowToolTips on there is nothing to hide now; tips still hidden from before are left
    // until the next settings store.
    if (!App().ShowToolTips())
        applyToolTips(window);
    // The property keeps repeated calls from connecting the same window twice.
    if (window->property(kFollowsTips).toBool())
        return;
    window->setProperty(kFollowsTips, true);
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(
        &App().events(), &SettingsEvents::stored, window, [window] { applyToolTips(window); });
}

void MakeTopmost(QWidget *window, bool topmost)
{
    // Nothing is done when the flag already matches.
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing window flags hides the window, so the geometry is kept and the window is shown
    // again.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

void InstallActiveWindowName()
{
    // The provider answers the modal window's name, else the active window's name, else an empty
    // string.
    SetActiveWindowNameProvider([] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        return window ? window->objectName() : QString();
    });
}
