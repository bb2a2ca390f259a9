#pragma once

#include "RecordsetEditor.h"

#include <QVariant>

class Database;
class DatePicker;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The holiday list: every row of the Holiday table in date order, with adding, renaming and
// deleting. A date is changed by deleting the holiday and adding it again.
class frmHolidayList : public RecordsetEditor
{
    Q_OBJECT
public:
    explicit frmHolidayList(Database &db, QWidget *parent = nullptr);
    ~frmHolidayList() override;

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

    void showCurrent() override;
    void modeChanged(Mode mode) override;
    bool updateAccepted() override;
    void saveRecord() override;
    void saveFailed(const std::exception &error) override;
    void reportError(const QString &procedure, const std::exception &error) override;

private:
    void buildControls();
    void fillGrid();
    bool entryAccepted();
    void saveEntry();
    void gridRowSelected(int row);
    void selectGridRow();

    Database &m_db;
    QString m_oldName;

    DatePicker *dtpDate;
    QLineEdit *txtFields;
    QTableView *lxGridHolidays;
    QStandardItemModel *m_grid;
    QPushButton *cmdAdd;
    QPushButton *cmdEdit;
    QPushButton *cmdUpdate;
    QPushButton *cmdCancel;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
};
