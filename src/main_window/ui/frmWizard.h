#pragma once

#include "NewItem.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <array>
#include <memory>

class CloneItemsModel;
class Database;
class DatePicker;
class LookupBox;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

// The add-item wizard: seven pages that collect a new item's fields, a clone of an existing
// item's fields, the first due date, a summary, and Finish, which writes the item with its
// first History rows. The rules it follows are NewItem's; the window asks and shows.
class frmWizard : public QDialog
{
    Q_OBJECT

public:
    // The navigation buttons cmdNav(0) to cmdNav(4).
    enum Nav { Help = 0, Cancel = 1, Back = 2, Next = 3, Finish = 4 };

    explicit frmWizard(Database &db, QWidget *parent = nullptr);
    ~frmWizard() override;

    // Opens the wizard modally over its owner with the owner's add commands disabled while it
    // is open; answers the number of the item added, 0 when none was.
    static long AddItem(Database &db, QWidget *owner, const QList<QObject *> &addCommands);

    // The page shown, 1 to 7.
    int currentPage() const { return m_page; }
    // The number of the item Finish wrote, 0 before.
    long addedItem() const { return m_added; }
    // What the boxes hold now.
    NewItemEntry entry() const;

    void cmdNav_Click(int index);
    void cmdClone_Click();
    // A row of the clone grid was selected: its item's fields fill the wizard.
    void lxGridItems_Select(int row);
    // A lookup box lost the focus (the Item Status box follows its own rules).
    void cboLookups_LostFocus(int ordinal);
    void txtActionInterval_Change();
    void dtpLastActionDate_Change();

    QPlainTextEdit *txtItemDescription = nullptr;
    QLineEdit *txtModelNo = nullptr;
    QPushButton *cmdClone = nullptr;
    QLineEdit *txtCloneFilter = nullptr;
    QTableView *lxGridItems = nullptr;
    QMap<int, LookupBox *> cboLookups; // by the ItemMaster ordinal the box fills
    QLineEdit *txtActionInterval = nullptr;
    DatePicker *dtpLastActionDate = nullptr;
    DatePicker *dtpDateDue = nullptr;
    QLineEdit *txtSerialNumber = nullptr;
    QLineEdit *txtRange = nullptr;
    QLineEdit *txtAssetNumber = nullptr;
    QPlainTextEdit *txtMemo = nullptr;
    QList<QLabel *> lblSummary; // the twelve lines of page 7
    std::array<QPushButton *, 5> cmdNav {};
    CloneItemsModel *cloneModel() const { return m_cloneItems; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    QWidget *buildPage(int page, QLayout *content);
    QLayout *buildPage1();
    QLayout *buildLookupPage(const QList<int> &ordinals);
    QLayout *buildPage4();
    QLayout *buildPage5();
    QLayout *buildPage7();
    QWidget *buildNavigation();
    LookupBox *makeLookup(int ordinal);
    void LoadLookUps();
    void LoadItems();
    void showPage(int page);
    bool nextFrom(int page);
    bool refuse(const NewItemRefusal &refusal, const QString &procedure);
    bool intervalPasses(const QString &procedure);
    bool lookupsInTables();
    void statusLostFocus();
    void setSchedulingEnabled(bool enabled);
    void showEntry(const NewItemEntry &entry);
    void cmdFinish_Click();
    void cmdHelp_Click();
    QWidget *control(const QString &name) const;
    QString lookupText(int ordinal) const;

    Database &m_db;
    NewItem m_rules;
    QStackedWidget *m_pages = nullptr;
    CloneItemsModel *m_cloneItems = nullptr;
    int m_page = 1;
    long m_added = 0;
    bool m_finishReachable = false;
    bool m_loading = true; // from loading until the first activation
    bool m_cloning = false;
    bool m_lookupTestRunning = false;
};
