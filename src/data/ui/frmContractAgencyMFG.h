#pragma once

#include "frmLookups.h"

#include <QDialog>
#include <QVariant>
#include <array>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class Recordset;

// The address records of the two lookup tables that carry addresses, "Contract Agency" and
// "Manufacturer": fourteen boxes bound to the table's fields by ordinal, browsed with the move
// buttons and the slider, with adding, editing and deleting. Changing the key renames it in
// every item through the relationship of the tables.
class frmContractAgencyMFG : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kFields = 14;
    enum class Mode { Browse, Adding, Editing };

    // tblName: "Contract Agency" or "Manufacturer"; editOrAdd: "Add" or "Edit"; key: the row
    // to show first (empty: the last row).
    frmContractAgencyMFG(Database &db, const QString &tblName, const QString &editOrAdd,
        const QString &key, LookupsMainWindow main = {}, QWidget *parent = nullptr);
    ~frmContractAgencyMFG() override;

    Mode mode() const { return m_mode; }

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdMove_Click(int index); // 0 first, 1 next, 2 previous, 3 last

    QLineEdit *txtFields(int index) const { return m_boxes[index]; }
    QLabel *lblField(int index) const { return m_labels[index]; }
    QLabel *lblStatus() const { return m_status; }
    QSlider *Slider1() const { return m_slider; }
    QPushButton *cmdMove(int index) const { return m_moves[index]; }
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

private:
    void buildControls();
    QPushButton *button(const QString &name, const QString &caption, const QString &picture);
    void openTable();
    void firstActivation();
    void showCurrent();
    void setMode(Mode mode);
    bool hasCurrent() const;
    bool confirmUpdate();
    void saveRow();
    void slider_Changed(int value);
    void mainWindowChanged(bool returnToItem);

    Database &m_db;
    QString m_table;
    QString m_editOrAdd;
    QString m_key;
    LookupsMainWindow m_main;
    std::unique_ptr<Recordset> m_rs;
    Mode m_mode = Mode::Browse;
    QVariant m_remembered;
    QVariant m_mainBookmark;
    std::array<QVariant, kFields> m_old;
    std::array<bool, kFields> m_changed {};
    bool m_activated = false;
    bool m_showing = false;

    std::array<QLineEdit *, kFields> m_boxes {};
    std::array<QLabel *, kFields> m_labels {};
    std::array<QPushButton *, 4> m_moves {};
    QLabel *m_status = nullptr;
    QSlider *m_slider = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_cancel = nullptr;
};
