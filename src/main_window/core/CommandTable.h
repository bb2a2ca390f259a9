#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One command of the main window's command bars.
struct CommandDef {
    enum class Style { Normal, Divider, Panel, Option, MenuTitle };
    QString key;
    QString caption; // "&" before the access key
    QString picture; // key in the shared picture list; empty for dividers and menu titles
    QString toolTip;
    Style style = Style::Normal;
};

// One bar: a key and the command keys it shows, in order ("DIVIDER" entries included).
struct BarDef {
    QString key;
    QString caption;
    QStringList commands;
};

// The command set of the main window as data: every command with its caption, picture and
// tool tip, and the bars (menu bar, drop-down menus, tool bar) that arrange them. The window
// builds its menus and tool bar from these tables; the security levels switch commands by key.
class CommandTable
{
public:
    static const QList<CommandDef> &commands();
    static const QList<BarDef> &bars();
    static const CommandDef *command(const QString &key);
    static const BarDef *bar(const QString &key);
    // The standard key of a command in the portable text form ("Ctrl+P", "F1"); empty for
    // commands without one.
    static QString shortcut(const QString &key);
    // The access letter of a caption (the character after a single "&"), in lower case; a null
    // character when the caption has none.
    static QChar accessLetter(const QString &caption);
    // The keys of the tool bar before the view commands: shown without captions.
    static int toolBarPictureOnlyCount();
    // The commands of the four view pages, in the order of the pages: Form View, Tabular,
    // History, Super Find.
    static const QStringList &viewKeys();
};
