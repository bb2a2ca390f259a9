#pragma once

#include <QDialog>
#include <QVariant>

class Database;
class PrimaryItems;
class QPlainTextEdit;
class QPushButton;

// The memo window: the memo of the main window's current item in a large box. Save writes it
// and stays open, OK writes it and closes, Cancel closes without writing. A write whose text
// differs from the memo as shown is recorded in the audit trail in the same transaction; a
// failing write is reported, nothing of it is kept, and the window stays open.
class frmMemo : public QDialog
{
    Q_OBJECT

public:
    // shownMemo: the memo as the main window shows it (null when there is none).
    frmMemo(
        Database &db, PrimaryItems &items, const QVariant &shownMemo, QWidget *parent = nullptr);
    ~frmMemo() override;

    void cmdUpdate_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();

    // The box's changed flag.
    bool dataChanged() const { return m_dataChanged; }
    QVariant shownMemo() const { return m_shown; }

    QPlainTextEdit *txtMemo = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdOk = nullptr;

signals:
    // The memo was written: the main window shows the item again.
    void memoSaved();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    bool writeMemo(const QVariant &value, bool audit, const QString &procedure);

    Database &m_db;
    PrimaryItems &m_items;
    QVariant m_shown;
    long m_itemNo = 0;
    bool m_dataChanged = false;
    bool m_activated = false;
};
