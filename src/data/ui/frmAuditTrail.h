#pragma once

#include "AuditFilter.h"

#include <QDialog>
#include <QList>

class AuditTrailModel;
class Database;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class UndeleteOperation;

// The audit trail viewer: on the left the groups Actions, Tables, Dates, Item # and Values that
// choose the rows, on the right the grid of audit rows; Undelete puts a deleted row back.
// The rows are read again whenever a choice changes or Display is pressed.
class frmAuditTrail : public QDialog
{
    Q_OBJECT

public:
    explicit frmAuditTrail(Database &db, QWidget *parent = nullptr);
    ~frmAuditTrail() override;

    // The table names of the table boxes, in their order ("All" not included).
    static const QStringList &tableNames();

    // The choice as the controls show it.
    AuditFilter filter() const;
    // Reads the rows of the current choice; message 9014 when there are none.
    void Display();
    // Undeletes the selected row (9011, 9012, 9013 refusals).
    void cmdUndelete_Click();

    QList<QRadioButton *> optActions() const { return m_actions; }
    QCheckBox *chkAll() const { return m_all; }
    QList<QCheckBox *> chkTables() const { return m_tables; }
    QDateEdit *dtpBetween() const { return m_between; }
    QDateEdit *dtpAnd() const { return m_and; }
    QLineEdit *txtItemNo() const { return m_itemNo; }
    QLabel *lblMaximum() const { return m_maximum; }
    QLineEdit *txtOldValue() const { return m_oldValue; }
    QLineEdit *txtNewValue() const { return m_newValue; }
    QTableView *lxGridTrail() const { return m_grid; }
    AuditTrailModel *model() const { return m_model; }
    QPushButton *cmdUndelete() const { return m_undelete; }
    QPushButton *cmdDisplay() const { return m_display; }
    QPushButton *cmdClose() const { return m_close; }

signals:
    // Rows of a table were put back; the main window shows its items (and history) again.
    void recordsRestored(const QString &tableName);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildActions();
    QWidget *buildTables();
    QWidget *buildDates();
    QWidget *buildItemNo();
    QWidget *buildValues();
    void chkAll_Click();
    void chkTable_Click();
    void txtItemNo_LostFocus();
    qint64 maxItemNo() const;
    QCheckBox *tableBox(const QString &tableName) const;
    // Runs the undelete the user chose and tells its outcome (9008, 9010, 9009, 803).
    void undeleteRow(UndeleteOperation &undelete, qint64 auditId, bool withHistory);

    Database &m_db;
    AuditTrailModel *m_model = nullptr;
    QList<QRadioButton *> m_actions;
    QCheckBox *m_all = nullptr;
    QList<QCheckBox *> m_tables;
    QDateEdit *m_between = nullptr;
    QDateEdit *m_and = nullptr;
    QLineEdit *m_itemNo = nullptr;
    QLabel *m_maximum = nullptr;
    QLineEdit *m_oldValue = nullptr;
    QLineEdit *m_newValue = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_undelete = nullptr;
    QPushButton *m_display = nullptr;
    QPushButton *m_close = nullptr;
    bool m_positioned = false;
    bool m_loading = false;
};
