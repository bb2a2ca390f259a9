#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

// Window positions are kept in the per-user store, section "FormLocations", keys "FormLeft",
// "FormTop", "FormWidth" and "FormHeight" (the window's inside, without its frame, in pixels)
// and "FormMaximized" ("1" or "0"), each followed by the window's object name. "Unload" saves
// them (for a maximised window its normal place and size); "Load" restores them: a top of 0
// (never saved) centres the window; a window that would reach past the available area of its
// screen (the desktop less panels) is moved onto it, and shrunk when it is bigger, so that it
// opens whole, title bar and buttons included. Nothing happens for a minimised or hidden window.
void FormPosition(const QString &action, QWidget *window);
// Where "Load" places the inside of a window from its saved values on the available area of a
// screen, given the width of the window's frame on each side; nullopt when it is to be centred.
std::optional<QRect> RestoredGeometry(
    const QRect &saved, const QRect &available, const QMargins &frame = QMargins());
// The inside of a window moved, and shrunk when needed, so that the window with its frame lies
// within the available area; at least 33 pixels each way.
QRect FittedGeometry(const QRect &inside, const QRect &available, const QMargins &frame);
// Places a window in the middle of the available area of its screen, shrunk to fit it.
void CenterForm(QWidget *window);
// When tool tips are switched off in the settings, empties the tool tip of every control of
// the window. The window then follows the setting: when the settings of the run are announced
// as stored, its tool tips are emptied or given back as ShowToolTips says.
void ClearToolTips(QWidget *window);
// Keeps the window above all others (or releases it) without moving or sizing it.
void MakeTopmost(QWidget *window, bool topmost);
// Makes the name of the active window (its object name) the module of messages whose module
// is "Empty". Called once at start.
void InstallActiveWindowName();
