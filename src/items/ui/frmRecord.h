#pragma once

#include "RecordAction.h"

#include <QDialog>
#include <functional>
#include <memory>

class Database;
class DatePicker;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// What the record-action window needs of the main window's current item.
struct RecordItem {
    QString description;
    QString actionInterval; // the Action Interval box's text
    QString contractAgency; // the item's Contract Agency
};

// Records an action on the current item (App().ItemNo()): "Record" (done in house), "Out" (sent
// to a contract agency) or "In" (got back), chosen by the tag set before the window opens.
// Usage:
//   frmRecord w(db, item, mainWindow);
//   w.setTag("Record");
//   w.setRefresh([&] { displayCurrentRecord(); });
//   w.exec();
class frmRecord : public QDialog
{
    Q_OBJECT
public:
    frmRecord(Database &db, const RecordItem &item, QWidget *parent = nullptr);
    ~frmRecord() override;

    void setTag(const QString &tag) { m_tag = tag; }
    QString tag() const { return m_tag; }
    // Called after a save so that the main window shows the item and its history again.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    // The opening steps of the mode; false when the item has not exactly one row for the mode
    // (the message was shown and the window is closed).
    bool Form_Activate();
    // Opens the window modally after the opening steps; Rejected when they failed.
    int exec() override;

    void cmdOK_Click();
    void cmdCancel_Click();

    // The entry as the controls hold it.
    RecordEntry entry() const;

protected:
    void done(int result) override;

private:
    void buildControls();
    QLayout *buildFields();
    void loadAgencies();
    void applyMode(RecordMode mode);
    void setOptionsEnabled(bool enabled);
    void trackChanges();
    void focusControl(const QString &name);

    Database &m_db;
    RecordItem m_item;
    QString m_tag;
    std::function<void()> m_refresh;
    std::unique_ptr<RecordAction> m_action;
    bool m_optionsAllowed = true;
    RecordEntry m_changes;

    QLabel *imgHeader;
    QLabel *lblHeader;
    QLabel *lblDateDone;
    DatePicker *dtpDateDone;
    QLabel *lblDateSent;
    DatePicker *dtpDateSent;
    DatePicker *dtpDateBack;
    QRadioButton *optPass[2];
    QRadioButton *optUnscheduled[2];
    QButtonGroup *m_passGroup;
    QButtonGroup *m_unscheduledGroup;
    QLineEdit *txtCertificateNumber;
    QLineEdit *txtTimeRequired;
    QLineEdit *txtCost;
    QLineEdit *txtNonCon;
    QLineEdit *txtPerformedBy;
    QLabel *lblContractAgencies;
    QListWidget *lstContractAgencies;
    QPlainTextEdit *txtComment;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
