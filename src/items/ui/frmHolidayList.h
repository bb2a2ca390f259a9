#pragma once

#include <QDialog>
#include <QVariant>
#include <memory>

class Database;
class DatePicker;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class Recordset;

// The holiday list: every row of the Holiday table in date order, with adding, renaming and
// deleting. A date is changed by deleting the holiday and adding it again.
class frmHolidayList : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Viewing, Adding, Editing };

    explicit frmHolidayList(Database &db, QWidget *parent = nullptr);
    ~frmHolidayList() override;

    Mode mode() const { return m_mode; }

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdMove_Click(int index); // 0 first, 1 next, 2 previous, 3 last

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void fillGrid();
    void showCurrent();
    void setEditing(Mode mode);
    bool entryAccepted();
    void saveEntry();
    void gridRowSelected(int row);
    bool hasCurrent() const;
    void selectGridRow();

    Database &m_db;
    std::unique_ptr<Recordset> m_rs;
    Mode m_mode = Mode::Viewing;
    QVariant m_bookmark;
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
    QPushButton *cmdMove[4];
    QLabel *lblStatus;
};
