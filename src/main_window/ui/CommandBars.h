#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QWidget;

// Builds the menus and the tool bar of the main window from the command table: one action per
// command, each running its key through the window's dispatch; the view commands are one
// checkable group, and the sort box sits in the tool bar.
class CommandBars
{
public:
    using Run = std::function<void(const QString &key)>;

    CommandBars(QMainWindow *window, Run run);

    // The action of each command by key; the actions belong to the window.
    const QHash<QString, QAction *> &actions() const { return m_actions; }
    // The sort box of the tool bar ("Item No" its one entry until the window fills it).
    QComboBox *sortBox() const { return m_sortBox; }

private:
    void buildActions();
    void buildMenuBar();
    QMenu *buildMenu(const QString &barKey);
    void buildToolBar();
    QComboBox *buildSortBox(QWidget *parent);

    QMainWindow *m_window;
    Run m_run;
    QHash<QString, QAction *> m_actions;
    QComboBox *m_sortBox = nullptr;
};
