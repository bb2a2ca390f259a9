/*
 * Styles a window's push buttons, tool bars, menu bars and tool-bar labels from the run's
 * appearance settings, and maps the current widget style to a colour family with light and dark
 * shades. SetAppearance runs dress at once. On the first call for a window it also marks the
 * window with a dynamic property and connects dress to SettingsEvents::stored. The window is the
 * connection's context, so the link ends when the window is destroyed.
 */
#include "Appearance.h"

#include "Messages.h"
#include "ProcedureStack.h"
#include "SettingsEvents.h"
#include "cApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace
{

// Dynamic property that FollowsAppearance reads. Because of it, a second SetAppearance call on a
// window only restyles it and does not connect again.
const char *const kFollows = "followsAppearance";

void dress(QWidget *window);

// The button gradient: white into the theme's colour, across or down the button.
QString buttonStyle(int themeColour, int orientation, int border)
{
    const QColor light = ThemeLightColour(themeColour);
    const QColor dark = ThemeDarkColour(themeColour);
    // Orientation 1 runs the gradient left to right (x2 1, y2 0); any other value runs it top to
    // bottom.
    const bool across = orientation == 1;
    const QString gradient = QStringLiteral("qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, "
                                            "stop:1 %4)")
                                 .arg(across ? 1 : 0)
                                 .arg(across ? 0 : 1)
                                 .arg(light.name(), dark.name());
    // The pressed state swaps the stops, dark into light.
    const QString pressed = QStringLiteral("qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, "
                                           "stop:1 %4)")
                                .arg(across ? 1 : 0)
                                .arg(across ? 0 : 1)
                                .arg(dark.name(), light.name());
    // The border setting is clamped to 0..3: 0 drops the border, 1 and 2 draw 1px, 3 draws 2px, in
    // the dark colour put through darker(150).
    const int width = qBound(0, border, 3);
    const QString edge = width == 0 ? QStringLiteral("border: none;")
                                    : QStringLiteral("border: %1px solid %2; border-radius: 3px;")
                                          .arg(width == 3 ? 2 : 1)
                                          .arg(dark.darker(150).name());
    // The multi-argument arg fills the lowest markers first, so %3 takes the pressed gradient and
    // %4 the plain light colour used on hover, whatever their order in the text.
    return QStringLiteral("QPushButton { background: %1; %2 padding: 4px 10px; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:pressed { background: %3; }"
                          "QPushButton:disabled { color: palette(mid); }")
        .arg(gradient, edge, pressed, light.name());
}

void styleBar(QWidget *bar, int barStyle)
{
    // Style 2 paints the bar in the highlight colours; style 0 gives it the window colour and no
    // border; any other value clears the sheet so the widget style draws the bar.
    if (barStyle == 2) {
        bar->setStyleSheet(QStringLiteral("background: palette(highlight); color: "
                                          "palette(highlighted-text);"));
    } else if (barStyle == 0) {
        bar->setStyleSheet(QStringLiteral("background: palette(window); border: none;"));
    } else {
        bar->setStyleSheet(QString());
    }
}

} // namespace

int CurrentThemeColour()
{
    // Example: a style named windows gives 4, windowsvista or windows11 gives 1, any other, such
    // as fusion, gives 0; families 2 and 3 never come from here.
    const QString style = QApplication::style()->name().toLower();
    if (style == QLatin1String("windows"))
        return 4;
    if (style.startsWith(QLatin1String("windowsvista")) || style == QLatin1String("windows11"))
        return 1;
    return 0;
}

QColor ThemeLightColour(int themeColour)
{
    switch (themeColour) {
    case 1:
        return QColor(0xe3, 0xef, 0xff);
    case 2:
        return QColor(0xf4, 0xf7, 0xde);
    case 3:
        return QColor(0xf3, 0xf3, 0xf7);
    case 4:
        // Family 4 and the default derive from the palette's button colour, so they follow the
        // platform palette.
        return QApplication::palette().color(QPalette::Button).lighter(110);
    default:
        return QApplication::palette().color(QPalette::Button).lighter(115);
    }
}

QColor ThemeDarkColour(int themeColour)
{
    switch (themeColour) {
    case 1:
        return QColor(0x9e, 0xbe, 0xf5);
    case 2:
        return QColor(0xb6, 0xc4, 0x8a);
    case 3:
        return QColor(0xc4, 0xc5, 0xd6);
    case 4:
        return QApplication::palette().color(QPalette::Button);
    default:
        return QApplication::palette().color(QPalette::Button).darker(112);
    }
}

void SetAppearance(QWidget *window)
{
    dress(window);
    if (FollowsAppearance(window))
        return;
    window->setProperty(kFollows, true);
    QObject::connect(&App().events(), &SettingsEvents::stored, window, [window] { dress(window); });
}

bool FollowsAppearance(const QWidget *window)
{
    return window && window->property(kFollows).toBool();
}

namespace
{

void dress(QWidget *window)
{
    ProcGuard guard(QStringLiteral("SetAppearance"), window->objectName());
    const cApp &app = App();
    // The theme's family is used only when both gradient settings are on; otherwise family 0, the
    // palette-based shades, goes to buttonStyle.
    const int theme = app.UseThemeGradient() && app.UseBtnGradient() ? CurrentThemeColour() : 0;
    const QString buttons = app.UseBtnGradient()
        ? buttonStyle(theme, app.CommandBtnGradientOrientation(), app.CommandBtnBorder())
        : QString();
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // An empty sheet, given when gradients are off, removes an earlier gradient.
        if (button->objectName() != QLatin1String("cmdColor"))
            button->setStyleSheet(buttons);
    }
    const int barStyle = app.CommandBarStyle();
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        styleBar(bar, barStyle);
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        styleBar(bar, barStyle);
    // Labels standing on the bars take the bars' text colour with the dark style, and their
    // own again with another.
    const QColor text = QApplication::palette().color(QPalette::HighlightedText);
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Only labels whose direct parent is a tool bar are touched.
        if (!qobject_cast<QToolBar *>(label->parentWidget()))
            continue;
        QPalette palette;
        if (barStyle == 2) {
            palette = label->palette();
            palette.setColor(QPalette::WindowText, text);
        }
        label->setPalette(palette);
    }
    window->update();
}

} // namespace

void SetBackColor(const QList<QWidget *> &controls, const QColor &colour)
{
    for (QWidget *control : controls) {
        // The colour goes into the Window role, which the control paints only with
        // autoFillBackground set.
        if (!qobject_cast<QRadioButton *>(control) && !qobject_cast<QLabel *>(control)
            && !qobject_cast<QCheckBox *>(control))
            continue;
        QPalette palette = control->palette();
        palette.setColor(QPalette::Window, colour);
        control->setPalette(palette);
        control->setAutoFillBackground(true);
    }
}
