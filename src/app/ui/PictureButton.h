#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A command button of a window: its caption, object name, picture by key and tool tip; it
// does not take Enter as the default button of its dialog.
QPushButton *PictureButton(QWidget *parent, const QString &caption, const QString &name,
    const QString &picture, const QString &toolTip = {});
