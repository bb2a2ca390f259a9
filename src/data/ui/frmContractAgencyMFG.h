#pragma once

#include "RecordsetEditor.h"
#include "frmLookups.h"

#include <QVariant>
#include <array>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;

// The address records of the two lookup tables that carry addresses, "Contract Agency" and
// "Manufacturer": fourteen boxes bound to the table's fields by ordinal, browsed with the move
// buttons and the slider, with adding, editing and deleting. Changing the key renames it in
// every item through the relationship of the tables.
class frmContractAgencyMFG : public RecordsetEditor
{
    Q_OBJECT

public:
    static constexpr int kFields = 14;

    // tblName: "Contract Agency" or "Manufacturer"; editOrAdd: "Add" or "Edit"; key: the row
    // to show first (empty: the last row).
    frmContractAgencyMFG(Database &db, const QString &tblName, const QString &editOrAdd,
        const QString &key, LookupsMainWindow main = {}, QWidget *parent = nullptr);
    ~frmContractAgencyMFG() override;

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

    QLineEdit *txtFields(int index) const { return m_boxes[index]; }
    QLabel *lblField(int index) const { return m_labels[index]; }
    QPushButton *cmdAdd() const { return m_add; }
    QPushButton *cmdEdit() const { return m_edit; }
    QPushButton *cmdDelete() const { return m_delete; }
    QPushButton *cmdClose() const { return m_close; }
    QPushButton *cmdUpdate() const { return m_update; }
    QPushButton *cmdCancel() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void showCurrent() override;
    void modeChanged(Mode mode) override;
    bool updateAccepted() override;
    void saveRecord() override;
    void saveFailed(const std::exception &error) override;
    void updateFinished() override;
    void discardPending() override;
    void reportError(const QString &procedure, const std::exception &error) override;

private:
    void buildControls();
    QPushButton *button(const QString &name, const QString &caption, const QString &picture);
    void openTable();
    void firstActivation();
    bool confirmUpdate();
    void saveRow();
    void mainWindowChanged(bool returnToItem);

    Database &m_db;
    QString m_table;
    QString m_editOrAdd;
    QString m_key;
    LookupsMainWindow m_main;
    QVariant m_mainBookmark;
    std::array<QVariant, kFields> m_old;
    std::array<bool, kFields> m_changed {};
    bool m_activated = false;
    bool m_renamed = false; // the saved entry gives its row a new key

    std::array<QLineEdit *, kFields> m_boxes {};
    std::array<QLabel *, kFields> m_labels {};
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_cancel = nullptr;
};
