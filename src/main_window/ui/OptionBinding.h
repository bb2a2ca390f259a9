#pragma once

#include "SettingsTable.h"

#include <QList>
#include <variant>

class OptionsPages;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// One control of the options window and the setting it edits. A check box edits a flag, a text
// box a text or a number, a list the index of its chosen entry, an option group the index of
// its chosen option (for a flag: option 1 chosen), a colour button its colour.
struct OptionBinding {
    struct ColourButton {
        QPushButton *button;
    };
    using Control
        = std::variant<QCheckBox *, QLineEdit *, QListWidget *, QButtonGroup *, ColourButton>;

    Setting setting;
    Control control;

    // Shows the setting's value in the control.
    void load() const;
    // Stores the control's value in the setting.
    void store() const;
};

// Every control of the options pages with its setting, in the order OK stores them (the audit
// trail and the button gradient first).
QList<OptionBinding> OptionBindings(const OptionsPages &pages);

// A colour button shows its colour (a colour setting's value) as its background.
void SetButtonColour(QPushButton *button, long value);
long ButtonColour(const QPushButton *button);
// A colour setting's value as 0xRRGGBB and back (as blue-green-red).
quint32 ColourToRgb(long value, const QPushButton *button);
long ColourFromRgb(quint32 rgb);
