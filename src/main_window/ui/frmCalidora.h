#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class Database;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class MainStatusBar;
class ItemSummaryPage;
class HistoryPage;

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

    // Shows the current item again: its fields, dates, history and the status bar.
    void DisplayCurrentRecord();
    // The current item (0 when there is none).
    long currentItem() const { return m_itemNo; }
    // Moves: 0 first, 1 next, 2 previous, 3 last.
    void cmdMove_Click(int index);
    // Go To: asks for an item number and shows that item.
    void cmdGoTo_Click();
    ItemSummaryPage *summaryPage() const { return m_summary; }
    HistoryPage *historyPage() const { return m_history; }

    // Refreshes the "DIR", "PASTDUE" and "USER" panels of the status bar.
    void StatusBarUpDate();
    MainStatusBar *statusPanels() const { return m_status; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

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
    void recordAction(const QString &tag);
    void openLookups();
    QVariantMap readItem(long itemNo) const;

    Database *m_database;
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_dispatch;
    QActionGroup *m_views = nullptr;
    QComboBox *m_cboSortBy = nullptr;
    QStackedWidget *m_pages = nullptr;
    QToolBar *m_toolBar = nullptr;
    MainStatusBar *m_status = nullptr;
    ItemSummaryPage *m_summary = nullptr;
    HistoryPage *m_history = nullptr;
    long m_itemNo = 0;
    bool m_unloading = false;
};
