#pragma once

#include "DueCounts.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class Database;
class QAction;
class QComboBox;
class QLabel;
class QStackedWidget;
class LowerBar;
class MainCommands;
class MainStatusBar;
class ItemFormPage;
class ItemsGridPage;
class HistoryPage;
class SuperFindPage;
class ItemLinksPanel;
class frmFindForm;
class NavigationRow;
class PrimaryItems;
class QPushButton;
class LoginThrottle;
struct MainWindowSecurity;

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
    long currentItem() const;
    // mrsPrimary: every item in the order of the sort box.
    PrimaryItems *items() const { return m_items.get(); }
    // Moves: 0 first, 1 next, 2 previous, 3 last.
    void cmdMove_Click(int index);
    // The record slider moved to a position counted from 1.
    void Slider1_Scroll(long position);
    // Go To: asks for an item number and shows that item.
    void cmdGoTo_Click();
    // Delete: the current item, or the current history row while the History page shows.
    void cmdDelete_Click();
    // Reopens the items in the order of the sort box text and shows the last one.
    void FillPrimaryRS();
    // Reopens the items in their order after the database was opened again or other windows
    // put items back, and shows the current item again (the last when it is gone).
    void reopenItems();
    QComboBox *cboSortBy() const { return m_cboSortBy; }
    NavigationRow *navigationRow() const { return m_nav; }
    // The status line under the pages; sortText names the order ("Item No" by default).
    QString statusLine(const QString &sortText) const;
    // A lower-bar button by name: cmdGoto, cmdDelete, cmdAdd, cmdUpdate, cmdEdit, cmdExit.
    QPushButton *lowerButton(const QString &name) const;
    ItemFormPage *formPage() const { return m_form; }
    ItemsGridPage *gridPage() const { return m_grid; }
    HistoryPage *historyPage() const { return m_history; }
    SuperFindPage *superFindPage() const { return m_superFind; }
    ItemLinksPanel *linksPanel() const { return m_links; }
    // The find window, once opened (it is hidden, not closed, by its Cancel).
    frmFindForm *findWindow() const;

    // Refreshes the "DIR", "PASTDUE" and "USER" panels of the status bar.
    void StatusBarUpDate();
    // The run's count of failed administrator's-override tries (the window keeps its own
    // when none is given).
    void setAdminOverrideThrottle(LoginThrottle *throttle) { m_overrideThrottle = throttle; }
    MainStatusBar *statusPanels() const { return m_status; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The command table opens its windows over the frame's items and pages.
    friend class MainCommands;

    void FormSetup();
    void BuildCommandBars();
    void buildPages();
    QWidget *buildHistoryPage();
    LowerBar *buildLowerBar();
    void fillSortBox();
    void writeStatusLine(const QString &sortText);
    void cmdEdit_Click();
    void cmdUpDate_Click();
    void applyEditState(bool unlocked);
    void gridSorted(const QString &heading);
    void cmdAdd_Click();
    void showItem(long itemNo);
    bool startupChecks();
    void RestoreLastView();
    void applySecurity();
    void applyOptions();
    MainWindowSecurity securityTarget();
    void setMainTitle();
    void notAvailable(const QString &key);
    void cmdExit_Click();
    void closeDatabase();
    void openOptions(QWidget *owner, int page);
    QVariantMap currentFields() const;

    Database *m_database;
    QHash<QString, QAction *> m_actions;
    std::unique_ptr<MainCommands> m_commands;
    QComboBox *m_cboSortBy = nullptr;
    QStackedWidget *m_pages = nullptr;
    MainStatusBar *m_status = nullptr;
    ItemFormPage *m_form = nullptr;
    ItemsGridPage *m_grid = nullptr;
    HistoryPage *m_history = nullptr;
    SuperFindPage *m_superFind = nullptr;
    ItemLinksPanel *m_links = nullptr;
    QLabel *m_lblItemNumber = nullptr;
    NavigationRow *m_nav = nullptr;
    LowerBar *m_lowerBar = nullptr;
    std::unique_ptr<PrimaryItems> m_items;
    PastDueCount m_pastDue; // the status line's count, kept between moves
    bool m_loading = true; // from the start of loading until the first activation
    bool m_unloading = false;
    LoginThrottle *m_overrideThrottle = nullptr;
    std::unique_ptr<LoginThrottle> m_ownThrottle;
};
