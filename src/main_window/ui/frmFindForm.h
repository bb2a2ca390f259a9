#pragma once

#include <QDialog>
#include <QVariant>
#include <array>
#include <functional>

class PrimaryItems;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// The find window: searches the main window's items for a condition on one column and moves
// the main window to the first, last, previous or next match. It is modeless and stays on
// top; Cancel hides it, so that it keeps its choices for the next search.
//
// A search without a match beeps and shows "Search Failed!" for a second; the current item
// stays. A condition that does not fit the column shows message 9025 and changes nothing.
class frmFindForm : public QDialog
{
    Q_OBJECT

public:
    enum Action { First = 0, Last = 1, Prev = 2, Next = 3 };

    explicit frmFindForm(PrimaryItems &items, QWidget *parent = nullptr);
    ~frmFindForm() override;

    // Runs before each search (the main window saves the item being edited).
    void setBeforeSearch(std::function<void()> beforeSearch)
    {
        m_beforeSearch = std::move(beforeSearch);
    }

    // A click on an action button.
    void cmdFindAction_Click(int index);
    void cmdCancel_Click();

    // The state of the last search.
    bool noMatch() const { return m_noMatch; }
    bool cancelled() const { return m_cancelled; }
    QString gsFindExpr() const { return m_findExpr; }
    QString gsFindOp() const { return m_findOp; }
    bool searchFailedShown() const;

    QListWidget *lstFields = nullptr;
    QListWidget *lstOperators = nullptr;
    QLineEdit *txtExpression = nullptr;
    std::array<QPushButton *, 4> cmdFindAction {};
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblSearchFailed = nullptr;

signals:
    // The main window is to show the item found (the current item of its recordset).
    void itemFound();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void fillFields();
    void updateButtons();
    void search(int index, const QString &criteria);
    void showSearchFailed(bool failed);

    PrimaryItems &m_items;
    std::function<void()> m_beforeSearch;
    QTimer *m_failTimer = nullptr;
    QString m_findExpr;
    QString m_findOp;
    QVariant m_bookmark;
    bool m_noMatch = false;
    bool m_cancelled = false;
    bool m_activated = false;
};
