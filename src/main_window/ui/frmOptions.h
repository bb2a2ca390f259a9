#pragma once

#include "OptionBinding.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class Database;
class ExplorerBar;
class LoginThrottle;
class OptionsPages;
class QLineEdit;
class QPushButton;

// The options window "Calidora Options": the settings grouped into pages, an explorer bar on
// the left listing the pages in two groups ("User Options" for everyone, "Administrator
// Options" for administrators or after an administrator's override), one page shown at a time.
// OK stores every setting at once (see cmdOK_Click); Cancel stores nothing.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // db: the open data file (user-named fields, the override's user list, the holiday list);
    // throttle: the run's count of failed override tries.
    frmOptions(Database &db, LoginThrottle &throttle, QWidget *parent = nullptr);
    ~frmOptions() override;

    // How the window ended: OK stored the settings; the user fields were renamed and the
    // program is to start again (OpenedFromMainForm is set); the data file was closed and
    // opened again (recordsets opened on it before are gone).
    struct Outcome {
        bool saved = false;
        bool restart = false;
        bool reopened = false;
    };
    // Opens the window modally over owner, showing a page first.
    static Outcome run(Database &db, LoginThrottle &throttle, QWidget *owner, int startPage = 0);
    Outcome outcome() const { return m_outcome; }

    OptionsPages &pages() const { return *m_pages; }
    ExplorerBar *expBarOptions = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Shows the "Administrator Options" group when overridden or for an administrator; an
    // override also enables every page.
    void BarSecurity(bool override);
    // Shows one page (by number, or by caption as the explorer bar does) and hides the others.
    void showPage(int page);
    void showPage(const QString &caption);
    int currentPage() const { return m_current; }
    // The page shown when the window is first shown (page 0 unless set).
    void setStartPage(int page) { m_startPage = page; }

    void cmdOK_Click();
    void cmdSetOptions_Click();
    void cmdFind_Click();
    void cmdHolidays_Click();
    void cmdColor_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void connectControls();
    void loadSettings();
    void applyDateRules(bool chooseSooner);
    bool checkNumberBox(QLineEdit *box) const;
    bool numberBoxesOk();
    bool workdaysMissing() const;
    void storeSettings(int from, int to) const;
    QStringList fieldNames() const;
    bool fieldNamesOk();
    bool renameUserFields();

    Database &m_db;
    LoginThrottle &m_throttle;
    std::unique_ptr<OptionsPages> m_pages;
    QList<OptionBinding> m_bindings;
    QList<QLineEdit *> m_numberBoxes;
    QStringList m_fieldNames; // as read from the data file
    Outcome m_outcome;
    int m_current = -1;
    int m_startPage = 0;
    bool m_shown = false;
};
