#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class Database;
class QAction;
class QActionGroup;
class QComboBox;
class QDate;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class MainStatusBar;

// The main window: the frame of the program. Its menus and tool bar are built from the
// command table; one dispatch table maps each command key to its action. The four view pages
// are kept in a stack and shown by the view commands.
class frmCalidora : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmCalidora(Database *database, QWidget *parent = nullptr);
    ~frmCalidora() override;

    // The load sequence: the start-up checks, the window set-up and the last view.
    void load();

    // Runs a command by key as its menu entry or tool button would.
    void CmdBar_ButtonClick(const QString &key);
    // The action of a command key, or null when the key has none.
    QAction *command(const QString &key) const { return m_actions.value(key); }
    // The key of the view page shown.
    QString currentView() const;
    void ViewPage(const QString &viewKey);

    // Refreshes the "DIR", "PASTDUE" and "USER" panels of the status bar.
    void StatusBarUpDate();
    MainStatusBar *statusPanels() const { return m_status; }

    // The status report of the "-StatusReport" start: the report viewer over the items due up
    // to a day. False when no viewer could be shown.
    static bool showStatusReport(Database *database, const QDate &to);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormSetup();
    void BuildCommandBars();
    QMenu *buildMenu(const QString &barKey);
    void buildToolBar();
    void buildPages();
    void buildDispatch();
    void startupChecks();
    void RestoreLastView();
    void applySecurity();
    void notAvailable(const QString &key);
    void cmdExit_Click();
    void closeDatabase();

    Database *m_database;
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_dispatch;
    QActionGroup *m_views = nullptr;
    QComboBox *m_cboSortBy = nullptr;
    QStackedWidget *m_pages = nullptr;
    QToolBar *m_toolBar = nullptr;
    MainStatusBar *m_status = nullptr;
    bool m_unloading = false;
};
