#pragma once

#include "ItemFieldRules.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>

class Database;
class KeyWordImageList;
class LookupBox;
class PrimaryItems;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct ItemDates;

// The Form View page: the current item of the main window's item recordset, one box per column
// of ItemMaster. A box's index is the ordinal of its column: txtFields(i) are the text boxes,
// cboLookups(i) the ten lookup boxes, lblFields(0) shows the item number and ordinal 13 (the
// memorandum) is a box of several lines.
//
// The page is read-only until Edit_UnLock unlocks it. While unlocked every change of a box is
// written at once into the record buffer of the current item, each box is checked when the
// focus leaves it (a failing box turns red and keeps the focus), and a passing box saves the
// item when the record is marked changed.
//
// The main window owns the recordset, the lower-bar buttons, the moves and the refresh: it
// calls showCurrentRecord and showDates from its DisplayCurrentRecord, and runs that refresh
// whenever the page asks for it (displayRequested).
class ItemFormPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumns = 30;

    ItemFormPage(Database &db, PrimaryItems &items, QWidget *parent = nullptr);
    ~ItemFormPage() override;

    // The main window's key-word pictures: imgItemIcon shows the one the key words of the
    // item's description choose, and follows the list when it is loaded again.
    void setItemPictures(KeyWordImageList *pictures);

    // Fills the ten lookup boxes from their lookup tables, sorted; the shown texts stay.
    void LoadLookUps();
    // Sets the captions of the four user fields from the last four column names ("name:") and
    // answers every ItemMaster column name, sorted (the fields of the sort box).
    QStringList GetUDFieldNames();

    // Shows the current row of the recordset: every box gets its column's value (null as empty
    // text), the shown values are kept, the changed flags are cleared, red marks go and the
    // item number is published in the run's settings. Without a current row the boxes are
    // emptied.
    void showCurrentRecord();
    // The last action and next due labels, the status flag and the off-premises flag.
    void showDates(const ItemDates &dates);
    // Reads an item's dates (DueDates::GetDates) and shows what came with them: the notice of
    // an added open row, then a failure.
    ItemDates readDates(
        long itemNo, const QString &status, const QString &actionInterval, bool &adjustDueDate);

    // The editing flag: true while unlocked ("&Lock" on the Edit button).
    bool isUnlocked() const { return m_unlocked; }
    // The Edit button's caption for the state: "E&dit" while locked, "&Lock" while unlocked.
    QString editCaption() const;
    // Unlocks (the current record goes into edit mode) or locks (the item is saved; a change
    // still pending is offered with "Save changes?"). The caller refuses first when there are
    // no items.
    void Edit_UnLock();
    // Puts every box in the state of the lock again (after something else locked them).
    void applyLockState() { setBoxesLocked(!m_unlocked); }
    // The record buffer holds a change not yet saved.
    bool recordChanged() const { return m_recordChanged; }

    // Saves the current item when it is marked changed: asks "Save changes?" when ConfirmChanges
    // is on, writes the row, records the changed boxes in the audit trail, returns to the
    // remembered item and asks for the refresh.
    void cmdUpDate_Click();
    // Passes every lookup box through AddToLTable (called before a move).
    void passLookupsToTables();
    // While unlocked, puts the current record into edit mode (after a move or a view change).
    void ensureEditMode();

    // The controls by ordinal; null where the ordinal has no control of that kind.
    QLineEdit *txtFields(int ordinal) const;
    QPlainTextEdit *memoBox() const { return m_memo; }
    QComboBox *cboLookups(int ordinal) const;
    QLabel *lblFields0() const { return m_lblFields0; }
    QLabel *caption(int ordinal) const;
    QLabel *lblLastAction() const { return m_lblLastAction; }
    QLabel *lblNextDue() const { return m_lblNextDue; }
    QLabel *imgOutFlag() const { return m_imgOutFlag; }
    QLabel *imgStatusFlag() const { return m_imgStatusFlag; }
    QLabel *imgItemIcon() const { return m_imgItemIcon; }
    // The box of an ordinal, whatever its kind (null for 0), and its text.
    QWidget *box(int ordinal) const;
    QString fieldText(int ordinal) const;
    // The value of a column as last shown, and the box's changed flag.
    QVariant shownValue(int ordinal) const;
    bool dataChanged(int ordinal) const;
    // The space under the form kept for the item's file links.
    QWidget *linksArea() const { return m_linksArea; }

    // The check run when the focus leaves the box of an ordinal ("leaving the field"): true
    // when it passes. A failing box is marked red and given the focus.
    bool validateField(int ordinal);

signals:
    // The lock state changed: the window updates its Edit button and menu command, the insert
    // row button and the history grid.
    void editStateChanged(bool unlocked);
    // The window is to show the current item again (DisplayCurrentRecord).
    void displayRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void addField(QGridLayout *grid, int ordinal, int row, int column, int span = 1);
    QWidget *makeBox(int ordinal);
    void applyColumnLimits();
    void setBoxesLocked(bool locked);
    void clearMarks();
    void showItemPicture();
    void setBoxText(int ordinal, const QString &text);
    int ordinalOf(QObject *object) const;
    void onFocusChanged(QWidget *old, QWidget *now);

    void bufferText(int ordinal);
    void fieldTextChanged(int ordinal);
    void lookupTextChanged(int ordinal);
    void writeColumn(int ordinal, const QString &text);
    void revertColumn(int ordinal);
    void writeRecord(long itemNo);
    QVariant storedValue(int ordinal, const QString &text) const;
    bool beginEdit();

    bool checkField(int ordinal);
    bool refused(int ordinal, const FieldRefusal &refusal, const QString &procedure);
    void offerDueDateAdjustment();
    bool checkLookup(int ordinal);
    bool becomeActive();
    void adjustDueDate();
    // Shows the item's dates, moving the due date first when adjust is set.
    void showDueDates(bool adjust);
    void fieldPassed(int ordinal);
    void fail(int ordinal);
    void cancelPending();
    QString columnName(int ordinal) const;
    long currentItemNo() const;

    Database &m_db;
    PrimaryItems &m_items;
    ItemFieldRules m_rules;

    std::array<QWidget *, kColumns> m_boxes {};
    std::array<QLabel *, kColumns> m_captions {};
    std::array<QVariant, kColumns> m_shown {};
    std::array<bool, kColumns> m_changed {};
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_lblFields0 = nullptr;
    QLabel *m_imgItemIcon = nullptr;
    QLabel *m_lblLastAction = nullptr;
    QLabel *m_lblNextDue = nullptr;
    QLabel *m_imgOutFlag = nullptr;
    QLabel *m_imgStatusFlag = nullptr;
    QWidget *m_linksArea = nullptr;
    KeyWordImageList *m_pictures = nullptr;

    QStringList m_columnNames;
    QVariant m_bookmark;
    bool m_unlocked = false;
    bool m_recordChanged = false;
    bool m_showing = false;
    bool m_validating = false;
    bool m_datesAdjusted = false;
    bool m_moveDueDate = false; // the user agreed to move the due date with the new interval
};
