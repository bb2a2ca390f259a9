/*
 * Implements shared record-window behaviour on top of pure virtual hooks. Move clicks and slider
 * drags become a 0-based target that moveTo passes to goToRecord and then showCurrent. setMode
 * toggles the two button lists and the navigation controls. Update and Cancel run fixed save or
 * discard sequences. The navigation row uses 1-based slider positions while the hooks use 0-based
 * positions with -1 for none, and showPosition and sliderMoved convert between the two. The three
 * click handlers hold a ProcGuard naming the procedure, and exceptions from the hooks go to
 * reportError or saveFailed.
 */
#include "RecordEditor.h"

#include "Helpers.h"
#include "NavigationRow.h"
#include "ProcedureStack.h"
#include "SystemBeep.h"

#include <QPushButton>
#include <QSlider>

namespace
{
// Values equal NavigationRow's button indices, so a moveClicked index compares directly. Any index
// other than 0, 1 or 2 falls to the default branch and acts as Last.
enum Move { First = 0, Next = 1, Previous = 2, Last = 3 };
} // namespace

RecordEditor::RecordEditor(QWidget *parent)
    : QDialog(parent)
    , m_nav(new NavigationRow(this))
{
    connect(m_nav, &NavigationRow::moveClicked, this, &RecordEditor::cmdMove_Click);
    connect(m_nav, &NavigationRow::sliderMoved, this, &RecordEditor::sliderMoved);
}

RecordEditor::~RecordEditor() = default;

QPushButton *RecordEditor::cmdMove(int index) const
{
    return m_nav->cmdMove(index);
}

QLabel *RecordEditor::lblStatus() const
{
    return m_nav->lblStatus();
}

QSlider *RecordEditor::Slider1() const
{
    return m_nav->Slider1();
}

void RecordEditor::setCommandButtons(
    const QList<QPushButton *> &browsing, const QList<QPushButton *> &editing)
{
    m_browsing = browsing;
    m_editing = editing;
}

void RecordEditor::setMode(Mode mode)
{
    m_mode = mode;
    // Viewing is an alias of Browse, so it counts as browsing too.
    const bool browsing = mode == Mode::Browse;
    for (QPushButton *b : std::as_const(m_browsing))
        b->setVisible(browsing);
    for (QPushButton *b : std::as_const(m_editing))
        b->setVisible(!browsing);
    // Navigation controls are disabled outside browsing. cmdMove_Click and sliderMoved also refuse
    // to move in that case.
    for (int i = First; i <= Last; ++i)
        m_nav->cmdMove(i)->setEnabled(browsing);
    m_nav->Slider1()->setEnabled(browsing);
    // The hook runs only after the buttons and navigation controls have been switched.
    modeChanged(mode);
}

void RecordEditor::showPosition()
{
    // Converts 0-based to 1-based. With 10 records at position 3, the range becomes 1..10 and the
    // value 4. With no current record (-1) the value 0 is ignored by setRecordPosition.
    m_nav->setRecordPosition(recordCount(), recordPosition() + 1);
}

void RecordEditor::rememberCurrent()
{
    // With no current record an invalid QVariant is kept, which makes cmdCancel_Click fall back to
    // the first record.
    m_remembered = recordPosition() >= 0 ? bookmark() : QVariant();
}

void RecordEditor::cmdMove_Click(int index)
{
    ProcGuard guard(QStringLiteral("cmdMove_Click"), objectName());
    // Outside browsing the click does nothing at all, not even the sound.
    if (m_mode != Mode::Browse)
        return;
    if (!m_moveSound.isEmpty())
        PlaySound(m_moveSound);
    const long count = recordCount();
    // An empty table plays the sound but neither beeps nor moves.
    if (count == 0)
        return;
    // From -1 (no current record), Next gives 0, and Previous gives -2, which beeps and lands on
    // 0.
    long target = recordPosition();
    switch (index) {
    case First:
        target = 0;
        break;
    case Next:
        // Example: with count 5 at position 4, Next makes 5, beeps and stays at 4.
        if (++target >= count) {
            Beep();
            target = count - 1;
        }
        break;
    case Previous:
        if (--target < 0) {
            Beep();
            target = 0;
        }
        break;
    default:
        target = count - 1;
        break;
    }
    moveTo(target, QStringLiteral("cmdMove_Click"));
}

void RecordEditor::sliderMoved(long position)
{
    // A slider move with no current record is ignored. Otherwise the 1-based value becomes a
    // 0-based position, so value 7 goes to record 6.
    if (m_mode != Mode::Browse || recordPosition() < 0)
        return;
    moveTo(position - 1, QStringLiteral("Slider1_Scroll"));
}

void RecordEditor::moveTo(long position, const QString &procedure)
{
    // Failures from either hook are reported under the caller's procedure name instead of leaving
    // the slot.
    try {
        goToRecord(position);
        showCurrent();
    } catch (const std::exception &error) {
        reportError(procedure, error);
    }
}

void RecordEditor::cmdUpdate_Click()
{
    ProcGuard guard(QStringLiteral("cmdUpdate_Click"), objectName());
    PlaySound(QStringLiteral("Update"));
    // A refused update returns before updateFinished, so that hook runs only for accepted entries,
    // whether the save succeeded or failed.
    if (!updateAccepted())
        return;
    try {
        // If saveRecord throws, setMode is skipped and the window stays adding or editing while
        // saveFailed presents the error.
        saveRecord();
        setMode(Mode::Browse);
        showCurrent();
    } catch (const std::exception &error) {
        saveFailed(error);
    }
    updateFinished();
}

void RecordEditor::cmdCancel_Click()
{
    ProcGuard guard(QStringLiteral("cmdCancel_Click"), objectName());
    PlaySound(QStringLiteral("Click"));
    try {
        // The order is: drop the entry, return to browsing, then go to the remembered bookmark or
        // else to record 0 when any exist.
        discardPending();
        setMode(Mode::Browse);
        if (m_remembered.isValid())
            goToBookmark(m_remembered);
        else if (recordCount() > 0)
            goToRecord(0);
    } catch (const std::exception &error) {
        reportError(QStringLiteral("cmdCancel_Click"), error);
    }
    // This runs even after a failure, so the boxes show whatever record is current.
    showCurrent();
}
