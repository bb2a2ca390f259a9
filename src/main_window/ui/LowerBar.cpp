/*
 * Builds the row of command buttons from a table. Each button gets its caption, picture and tool
 * tip, its click is wired to the caller's action of the same name, and it is kept by name for
 * button().
 */
#include "LowerBar.h"

#include "ImageList.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace
{
// The six buttons: name, caption, picture and tool tip, in their order.
struct LowerButton {
    const char *name;
    const char *caption;
    const char *picture;
    const char *toolTip;
};
// The order here is the left-to-right order on screen.
const LowerButton kLowerButtons[] = {
    { "cmdGoto", "Go To", "GOTO", "Go to item" },
    { "cmdDelete", "Delete", "DELETE", "Delete an item" },
    { "cmdAdd", "Add", "ADD", "Add a new item" },
    { "cmdUpdate", "Update", "UPDATE", "Save changes" },
    { "cmdEdit", "E&dit", "EDIT", "Switch to edit mode" },
    { "cmdExit", "Exit", "EXIT", "Exit Calidora" },
};
} // namespace

LowerBar::LowerBar(const QHash<QString, std::function<void()>> &clicks, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GROUP_BY"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 0);
    bool first = true;
    for (const LowerButton &def : kLowerButtons) {
        // Stretches go only between buttons, so the first and last buttons sit at the margins and
        // the gaps share the spare width equally.
        if (!first)
            row->addStretch(1);
        first = false;
        const QString name = QString::fromLatin1(def.name);
        auto *button = new QPushButton(QString::fromLatin1(def.caption), this);
        button->setObjectName(name);
        button->setToolTip(QString::fromLatin1(def.toolTip));
        button->setMinimumWidth(96);
        SetButtonPicture(QString::fromLatin1(def.picture), button);
        // The action is looked up by the button's object name, so the keys of clicks must match
        // the names in this table.
        connect(button, &QPushButton::clicked, this, clicks.value(name));
        row->addWidget(button);
        m_buttons.insert(name, button);
    }
}
