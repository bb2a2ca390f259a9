#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>
#include <exception>

class NavigationRow;
class QLabel;
class QPushButton;
class QSlider;

// The base of a window that keeps a table one record at a time. It owns the navigation row
// (move buttons, status line, slider), moves with a beep at either end, switches between
// browsing and adding or editing with the window's command buttons, remembers the record to go
// back to, and runs Update and Cancel. The window builds its own boxes and buttons, places the
// navigation row, and answers the hooks below: how many records there are, which one is
// current, how to go to one and show it, and how to check, save and discard an entry.
class RecordEditor : public QDialog
{
    Q_OBJECT

public:
    // Browsing (the holiday list calls it viewing), or adding or editing a record.
    enum class Mode { Browse, Viewing = Browse, Adding, Editing };

    ~RecordEditor() override;

    Mode mode() const { return m_mode; }

    // 0 first, 1 next, 2 previous, 3 last; only while browsing and when there are records.
    // Next on the last record and previous on the first beep and stay where they are.
    void cmdMove_Click(int index);
    // Saves the entry when it is accepted, then browses and shows the saved record.
    void cmdUpdate_Click();
    // Drops the entry and goes back to the record that was current before (or the first).
    void cmdCancel_Click();

    QPushButton *cmdMove(int index) const;
    QLabel *lblStatus() const;
    QSlider *Slider1() const;

protected:
    explicit RecordEditor(QWidget *parent = nullptr);

    NavigationRow *navigationRow() const { return m_nav; }
    // The buttons shown while browsing, and those shown while adding or editing.
    void setCommandButtons(
        const QList<QPushButton *> &browsing, const QList<QPushButton *> &editing);
    // Shows the buttons of the mode, enables moving only while browsing, then modeChanged.
    void setMode(Mode mode);
    // The slider follows the current record.
    void showPosition();
    // Keeps the current record (none when there is none) for Cancel to return to.
    void rememberCurrent();
    QVariant remembered() const { return m_remembered; }
    // The sound played by every move (none unless set).
    void setMoveSound(const QString &event) { m_moveSound = event; }

    // The records. Positions count from 0; -1 is no current record.
    virtual long recordCount() const = 0;
    virtual long recordPosition() const = 0;
    virtual void goToRecord(long position) = 0;
    virtual QVariant bookmark() const = 0;
    virtual void goToBookmark(const QVariant &bookmark) = 0;
    // Shows the current record (none: empty boxes) and the status line.
    virtual void showCurrent() = 0;
    // The boxes follow the mode.
    virtual void modeChanged(Mode mode) { Q_UNUSED(mode); }

    // Update: asks the window's questions; false leaves the entry as it is.
    virtual bool updateAccepted() = 0;
    // Writes the entry with its audit rows and makes the saved record current; throws.
    virtual void saveRecord() = 0;
    // Presents a failed save; the window stays adding or editing.
    virtual void saveFailed(const std::exception &error) = 0;
    // After an accepted entry was saved or failed.
    virtual void updateFinished() { }
    // Cancel: drops what the record set holds of the entry.
    virtual void discardPending() { }
    // A failure while moving or cancelling, under the procedure's name.
    virtual void reportError(const QString &procedure, const std::exception &error) = 0;

private:
    void sliderMoved(long position);
    void moveTo(long position, const QString &procedure);

    NavigationRow *m_nav = nullptr;
    Mode m_mode = Mode::Browse;
    QVariant m_remembered;
    QString m_moveSound;
    QList<QPushButton *> m_browsing;
    QList<QPushButton *> m_editing;
};
