/*
 * Turns the command table into the actions, menus and tool bar of a main window. The constructor's
 * order matters: buildActions fills m_actions with one QAction per runnable command, and
 * buildMenuBar and buildToolBar only look actions up by key, so they must run after it. Every
 * action's triggered signal calls the stored Run callback with the command key, which leaves all
 * dispatch to the window. The sort box is the one widget built here besides the actions.
 */
#include "CommandBars.h"

#include "CommandTable.h"
#include "ImageList.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

CommandBars::CommandBars(QMainWindow *window, Run run)
    : m_window(window)
    , m_run(std::move(run))
{
    buildActions();
    buildMenuBar();
    buildToolBar();
}

void CommandBars::buildActions()
{
    for (const CommandDef &def : CommandTable::commands()) {
        // Dividers, panels and spacer keys never become actions. Bar entries naming them become
        // separators by their DIVIDER_ prefix or are skipped for lack of an action.
        if (def.style == CommandDef::Style::Divider || def.style == CommandDef::Style::Panel
            || def.key.startsWith(QLatin1String("SPACE_"))
            || def.key.startsWith(QLatin1String("EM_SPACE_")))
            continue;
        auto *action = new QAction(def.caption, m_window);
        action->setObjectName(def.key);
        if (!def.picture.isEmpty())
            action->setIcon(imgListMain().icon(def.picture));
        // The table's shortcut text is read as portable (English) key names.
        if (const QString keys = CommandTable::shortcut(def.key); !keys.isEmpty())
            action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
        action->setToolTip(
            def.toolTip.isEmpty() ? QString(def.caption).remove(QLatin1Char('&')) : def.toolTip);
        const QString key = def.key;
        // Copies of the callback and the key are captured, so each lambda holds its own values and
        // does not reach back into this object.
        const Run run = m_run;
        QObject::connect(action, &QAction::triggered, m_window, [run, key] { run(key); });
        m_actions.insert(def.key, action);
    }
    // Ctrl+F opens the find window.
    m_actions[QStringLiteral("EDIT_FIND")]->setShortcut(QKeySequence::Find);
    // The group is exclusive, so only one view command is checked at a time.
    auto *views = new QActionGroup(m_window);
    for (const QString &key : CommandTable::viewKeys()) {
        m_actions[key]->setCheckable(true);
        views->addAction(m_actions[key]);
    }
}

void CommandBars::buildMenuBar()
{
    // Each top-level title X takes its entries from bar X_MENU, and the menu's caption from the
    // command named X.
    for (const QString &title : CommandTable::bar(QStringLiteral("MENU"))->commands) {
        QMenu *menu = buildMenu(title + QStringLiteral("_MENU"));
        menu->setTitle(CommandTable::command(title)->caption);
        menu->setObjectName(title);
        // The PLUGINS menu is built, but its entry in the menu bar is hidden.
        if (title == QLatin1String("PLUGINS"))
            menu->menuAction()->setVisible(false);
        m_window->menuBar()->addMenu(menu);
    }
}

QMenu *CommandBars::buildMenu(const QString &barKey)
{
    auto *menu = new QMenu(m_window);
    const BarDef *bar = CommandTable::bar(barKey);
    // An unknown bar key gives an empty menu rather than null, so callers can always set its
    // title.
    if (!bar)
        return menu;
    for (const QString &key : bar->commands) {
        if (key.startsWith(QLatin1String("DIVIDER_"))) {
            menu->addSeparator();
        } else if (key == QLatin1String("TOOLS_DATABASE_UTILITIES")) {
            QMenu *sub = buildMenu(QStringLiteral("TOOLS_DBACTIONS_SUB"));
            sub->setObjectName(key);
            sub->setTitle(m_actions[key]->text());
            sub->setIcon(m_actions[key]->icon());
            menu->addMenu(sub);
        } else if (QAction *action = m_actions.value(key)) {
            menu->addAction(action);
        }
    }
    return menu;
}

void CommandBars::buildToolBar()
{
    QToolBar *toolBar = m_window->addToolBar(QStringLiteral("TOOL_BAR"));
    toolBar->setObjectName(QStringLiteral("TOOL_BAR"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(20, 20));
    const QStringList keys = CommandTable::bar(QStringLiteral("TOOL_BAR"))->commands;
    const int pictureOnly = CommandTable::toolBarPictureOnlyCount();
    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys[i];
        if (key.startsWith(QLatin1String("DIVIDER_"))) {
            toolBar->addSeparator();
        } else if (key == QLatin1String("SORT_BY")) {
            toolBar->addWidget(buildSortBox(toolBar));
        } else if (QAction *action = m_actions.value(key)) {
            toolBar->addAction(action);
            auto *tool = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
            // Entries up to and including position pictureOnly keep the tool bar's default style;
            // later ones show text beside the icon. With pictureOnly 4, indices 0 to 4 show
            // pictures only and index 5 onward carry captions. Separators and the sort box count
            // as positions.
            if (tool && i > pictureOnly)
                tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
}

QComboBox *CommandBars::buildSortBox(QWidget *parent)
{
    m_sortBox = new QComboBox(parent);
    m_sortBox->setObjectName(QStringLiteral("cboSortBy"));
    m_sortBox->setMinimumWidth(150);
    m_sortBox->setMaxVisibleItems(20);
    // This one entry matches the text StatusLine::navigation falls back to for the default order.
    m_sortBox->addItem(QStringLiteral("Item No"));
    m_sortBox->setToolTip(CommandTable::command(QStringLiteral("SORT_BY"))->toolTip);
    return m_sortBox;
}
