#pragma once

#include <QWidget>

class Database;
class HistoryModel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The History view page: the grid of the current item's History rows, the comment box of the
// selected row and the Insert Row button. The main window calls GetHistory after every move
// and after every window that changed the item's history.
class HistoryPage : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPage(Database &db, QWidget *parent = nullptr);

    // Refills the grid for an item; status is the item's Status (the open due row of an
    // "Active" item is coloured).
    void GetHistory(long itemNo, const QString &status);
    // Locked: no cell edits, the comment box read-only, Insert Row disabled.
    void setLocked(bool locked);

    HistoryModel *model() const { return m_model; }
    QTableView *grid() const { return lxGridHistory; }
    QPlainTextEdit *commentBox() const { return txtComment; }
    QPushButton *insertRowButton() const { return cmdInsertRow; }

    // The Insert Row command (asks message 8002 first).
    void cmdInsertRow_Click();
    // Deletes the selected row of the item's history after asking message 3507; the grid is
    // shown again. Message 9095 when there is no row.
    void DeleteCurrentRow(long itemNo);
    int currentRow() const;
    // Checks and saves the comment box (run when it loses the focus).
    bool txtComment_Validate();

signals:
    // A row was written by this page.
    void historyChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    void commentEdited();

    Database &m_db;
    HistoryModel *m_model;
    QTableView *lxGridHistory;
    QPlainTextEdit *txtComment;
    QPushButton *cmdInsertRow;
    bool m_locked = false;
    bool m_filling = false;
    bool m_commentChanged = false;
    QString m_shownComment;
};
