#pragma once

#include <QColor>
#include <QList>

class QWidget;

// The colour scheme every window applies to its controls on load (and the options window after
// saving): gradient command buttons, the style of the command bars, and the label colour that
// goes with the dark bar style. The settings are the user's: UseBtnGradient, CommandBtnBorder,
// CommandBtnGradientOrientation, UseThemeGradient and CommandBarStyle. The window then follows
// them: it is dressed again whenever the settings of the run are announced as stored.
void SetAppearance(QWidget *window);
// Whether SetAppearance dressed the window (it then follows the settings).
bool FollowsAppearance(const QWidget *window);

// Paints the option buttons, labels and check boxes among the controls in a colour.
void SetBackColor(const QList<QWidget *> &controls, const QColor &colour);

// The colour family of the style the program draws with: 0 a style of its own, 1 blue,
// 2 olive, 3 silver, 4 classic drawing without visual styles. The command bars, buttons and
// explorer bars pick their colours from it.
int CurrentThemeColour();

// The light and dark colours of a theme colour family, for gradients.
QColor ThemeLightColour(int themeColour);
QColor ThemeDarkColour(int themeColour);
