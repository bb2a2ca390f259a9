#pragma once

#include <QRect>
#include <QString>
#include <optional>

class QWidget;

// Window positions are kept in the per-user store, section "FormLocations", keys "FormLeft",
// "FormTop", "FormWidth" and "FormHeight" followed by the window's object name, in pixels.
// "Unload" saves the window's frame position and size; "Load" restores them: a top of 0 (never
// saved) centres the window, a left or top off screen (negative, or within 67 pixels of the
// right or bottom edge) is put back to 7, and width and height are at least 33 pixels. Nothing
// happens for a minimised, maximised or hidden window.
void FormPosition(const QString &action, QWidget *window);
// Where "Load" places a window from its saved values (defaults already applied) on a screen of
// the given size; nullopt when it is to be centred.
std::optional<QRect> RestoredGeometry(
    int left, int top, int width, int height, const QSize &screen);
// Places a window in the middle of its screen.
void CenterForm(QWidget *window);
// When tool tips are switched off in the settings, empties the tool tip of every control of
// the window.
void ClearToolTips(QWidget *window);
// Keeps the window above all others (or releases it) without moving or sizing it.
void MakeTopmost(QWidget *window, bool topmost);
// Makes the name of the active window (its object name) the module of messages whose module
// is "Empty". Called once at start.
void InstallActiveWindowName();
