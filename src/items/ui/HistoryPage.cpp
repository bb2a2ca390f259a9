/*
 * Shows the History rows of one item in a grid backed by HistoryModel, with a comment box tied to
 * the current row and an Insert Row button. GetHistory refills the model and makes the first row
 * current. Every change of current row passes through selectionChanged, which copies that row's
 * Comment into the box and resets the edit flags. Typing in the box sets m_commentChanged, and the
 * event filter saves the edit through txtComment_Validate when the box loses focus. Inserts and
 * deletes write to the database, reload the grid and emit historyChanged, while setLocked switches
 * off every editing path together.
 */
#include "HistoryPage.h"

#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "GridAppearance.h"
#include "GridDelegate.h"
#include "HistoryModel.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "cApp.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Shared by the constructor and setLocked, so unlocking restores exactly the triggers the grid
// started with.
const QAbstractItemView::EditTriggers kEditTriggers
    = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
// Longest comment the box keeps; commentEdited cuts longer text back to this many characters.
constexpr int kCommentLength = 255;

// Opens an editor only when the model agrees to the edit.
class HistoryDelegate : public GridDelegate
{
public:
    HistoryDelegate(HistoryModel *model, QObject *parent)
        : GridDelegate(parent)
        , m_model(model)
    {
    }
    // A null editor means the view opens nothing, so a refusal from requestEdit blocks the edit
    // for every trigger in kEditTriggers.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        if (!m_model->requestEdit(index))
            return nullptr;
        return GridDelegate::createEditor(parent, option, index);
    }

private:
    // Not owned here: the page owns the model, and the grid that parents this delegate is also
    // owned by the page.
    HistoryModel *m_model;
};
} // namespace

HistoryPage::HistoryPage(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_model(new HistoryModel(db, this))
    , lxGridHistory(new QTableView(this))
    , txtComment(new QPlainTextEdit(this))
    , cmdInsertRow(new QPushButton(QStringLiteral("Insert Row"), this))
{
    setObjectName(QStringLiteral("CmdBarPage2"));
    lxGridHistory->setObjectName(QStringLiteral("lxGridHistory"));
    txtComment->setObjectName(QStringLiteral("txtComment"));
    cmdInsertRow->setObjectName(QStringLiteral("cmdInsertRow"));
    SetButtonPicture(QStringLiteral("INSERT_ROW"), cmdInsertRow);

    lxGridHistory->setModel(m_model);
    // The delegate is parented to the grid, so it is deleted together with it.
    lxGridHistory->setItemDelegate(new HistoryDelegate(m_model, lxGridHistory));
    lxGridHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lxGridHistory->setEditTriggers(kEditTriggers);
    lxGridHistory->verticalHeader()->setDefaultSectionSize(22);
    lxGridHistory->verticalHeader()->setMinimumWidth(26);
    GridAppearance::follow(lxGridHistory);
    // The comment box follows the current row rather than the selection, so both keyboard moves
    // and setCurrentIndex calls refresh it.
    connect(lxGridHistory->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &HistoryPage::selectionChanged);

    txtComment->setMaximumHeight(70);
    txtComment->setTabChangesFocus(true);
    // The filter catches focus entering and leaving the comment box; see eventFilter.
    txtComment->installEventFilter(this);
    connect(txtComment, &QPlainTextEdit::textChanged, this, &HistoryPage::commentEdited);
    connect(cmdInsertRow, &QPushButton::clicked, this, &HistoryPage::cmdInsertRow_Click);

    auto *bottom = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Comment:"), this);
    label->setBuddy(txtComment);
    bottom->addWidget(label, 0, Qt::AlignTop);
    bottom->addWidget(txtComment, 1);
    bottom->addWidget(cmdInsertRow, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lxGridHistory, 1);
    layout->addLayout(bottom);
}

// Reloads the model, fits the columns to the new data and makes row 0 current when there is one.
// selectionChanged then runs directly, so the box is cleared even when the model is empty and no
// current-row signal fires.
void HistoryPage::GetHistory(long itemNo, const QString &status)
{
    m_model->GetHistory(itemNo, status);
    lxGridHistory->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        lxGridHistory->setCurrentIndex(m_model->index(0, 0));
    selectionChanged();
}

// m_locked is kept as well because eventFilter and txtComment_Validate check it, while the model,
// the grid triggers, the box and the button each get their own switch.
void HistoryPage::setLocked(bool locked)
{
    m_locked = locked;
    m_model->setLocked(locked);
    lxGridHistory->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers : kEditTriggers);
    txtComment->setReadOnly(locked);
    cmdInsertRow->setEnabled(!locked);
}

// -1 when the grid has no current index, as before the first load or with no rows; callers treat
// any negative value as no row.
int HistoryPage::currentRow() const
{
    const QModelIndex current = lxGridHistory->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// m_filling is raised around setPlainText because that call fires textChanged, and commentEdited
// must not count a freshly loaded comment as an edit. m_shownComment keeps the loaded text as the
// baseline that later edits and the save are compared against.
void HistoryPage::selectionChanged()
{
    const int row = currentRow();
    m_filling = true;
    const QString comment
        = row >= 0 ? m_model->value(row, QStringLiteral("Comment")).toString() : QString();
    txtComment->setPlainText(comment);
    m_shownComment = comment;
    m_commentChanged = false;
    m_filling = false;
}

// Truncating calls setPlainText, which fires textChanged again and re-enters this method with text
// that is already short enough. Example: pasting 300 characters keeps the first 255 and leaves the
// cursor at the end.
void HistoryPage::commentEdited()
{
    QString text = txtComment->toPlainText();
    if (text.size() > kCommentLength) {
        text.truncate(kCommentLength);
        txtComment->setPlainText(text);
        txtComment->moveCursor(QTextCursor::End);
    }
    // An edit that returns the text to what was loaded leaves the flag set; txtComment_Validate
    // compares against m_shownComment again before it saves.
    if (!m_filling && text != m_shownComment)
        m_commentChanged = true;
}

// On focus in, an unlocked box with no current row shows message 9121. On focus out the comment is
// validated and saved. The event is always passed on, so the box still takes and loses focus
// normally.
bool HistoryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtComment && event->type() == QEvent::FocusIn && !m_locked && currentRow() < 0)
        ShowMessage(QStringLiteral("txtComment_GotFocus"), QStringLiteral("Empty"),
            MsgOk | MsgNoLog, GetMessage(9121), 9121);
    if (watched == txtComment && event->type() == QEvent::FocusOut)
        txtComment_Validate();
    return QWidget::eventFilter(watched, event);
}

// Returns true and writes nothing when the page is locked, the box is unedited, the text equals
// the loaded text, or there is no current row. When ConfirmChanges is 1 the user is asked first;
// answering No puts focus back in the box and returns false, and the edit stays in place.
// Otherwise the model writes the text with the old comment alongside it, and the page reloads.
bool HistoryPage::txtComment_Validate()
{
    ProcGuard guard(QStringLiteral("txtComment_Validate"), QStringLiteral("HistoryPage"));
    const QString text = txtComment->toPlainText();
    const int row = currentRow();
    if (m_locked || !m_commentChanged || text == m_shownComment || row < 0)
        return true;
    if (App().ConfirmChanges() == 1
        && ShowMessage(QStringLiteral("txtComment_Validate"), QStringLiteral("Empty"),
               MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(3509), 3509)
            == AnsNo) {
        txtComment->setFocus();
        return false;
    }
    const bool written = m_model->writeComment(row, text, m_shownComment);
    m_model->refresh();
    // Keeps the same row position, clamped to the last row: with row 4 current and 3 rows after
    // the refresh, min(4, 2) makes row 2 current.
    lxGridHistory->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), 0));
    // Called directly so the box shows the reloaded comment and the flags reset even when the
    // current row does not move.
    selectionChanged();
    if (written)
        emit historyChanged();
    return written;
}

// After message 8002 is confirmed, inserts a row for the value in column 0 of the first grid row,
// using the user's full name, today's date and the text of message 8011, all inside an
// AuditedChange. An empty grid throws NoCurrentRecord, which is reported like any other failure
// and leaves the grid as it was.
void HistoryPage::cmdInsertRow_Click()
{
    ProcGuard guard(QStringLiteral("cmdInsertRow_Click"), QStringLiteral("HistoryPage"));
    if (ShowMessage(QStringLiteral("cmdInsertRow_Click"), QStringLiteral("Empty"),
            MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(8002), 8002)
        != AnsYes)
        return;
    try {
        if (m_model->rowCount() == 0)
            throw DbError::of(DbError::NoCurrentRecord);
        const qint64 itemNo = m_model->data(m_model->index(0, 0)).toLongLong();
        AuditedChange change(m_db, QStringLiteral("History"), QString::number(itemNo));
        m_db.execute(QStringLiteral("INSERT INTO History ([Item No], [By], [Date Done], [Comment]) "
                                    "VALUES (?, ?, ?, ?)"),
            { itemNo, App().UserFullName(), Clock::today(), GetMessage(8011) });
        // lastInsertId is read straight after execute, so it belongs to this insert.
        change.setRecord(QString::number(itemNo), m_db.lastInsertId());
        change.added();
        change.commit();
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("cmdInsertRow_Click"), error);
        return;
    }
    // Reloads with the model's own item number and status, which also makes row 0 current.
    GetHistory(m_model->itemNo(), m_model->status());
    emit historyChanged();
}

// Asks with the item number appended to message 3507, then deletes the current row through the
// model; itemNo is used only in that question.
void HistoryPage::DeleteCurrentRow(long itemNo)
{
    const QString procedure = QStringLiteral("cmdDelete_Click");
    const int answer
        = ShowMessage(procedure, QStringLiteral("frmCalidora"), MsgQuestion | MsgYesNo | MsgNoLog,
            GetMessage(3507) + QLatin1Char(' ') + QString::number(itemNo) + QLatin1Char('?'), 3507);
    if (answer != AnsYes)
        return;
    // Checked after the question, so an empty grid still asks before it shows 9095.
    if (m_model->rowCount() == 0) {
        ShowMessage(
            procedure, QStringLiteral("frmCalidora"), MsgOk | MsgNoLog, GetMessage(9095), 9095);
        return;
    }
    // With one row the row itself is meant even when none is selected.
    int row = currentRow();
    // One row and no current index: row becomes 0. Two rows and none current: nothing is deleted
    // and no message is shown.
    if (row < 0 && m_model->rowCount() == 1)
        row = 0;
    if (row < 0)
        return;
    try {
        // A false result returns at once, with no refresh and no signal.
        if (!m_model->deleteRow(row))
            return;
    } catch (const std::exception &error) {
        // After an exception the code still falls through to reload the grid and emit
        // historyChanged.
        ReportItemError(procedure, error);
    }
    m_model->refresh();
    lxGridHistory->resizeColumnsToContents();
    const int rows = m_model->rowCount();
    if (rows > 0)
        lxGridHistory->setCurrentIndex(m_model->index(qMin(row, rows - 1), 0));
    selectionChanged();
    emit historyChanged();
}
