/*
 * Works out the last action and next due dates of an item from its History rows, for display.
 * GetDates reads the latest done date and the latest open due date. For an active item with no
 * open row, it adds one due today. When adjustDueDate is set, it moves the open due date with
 * MoveDueDate. Each write runs in a Transaction together with its AuditTrail call. GetDates
 * collects notices and errors in ItemDates::messages instead of showing them.
 */
#include "DueDates.h"

#include "AuditTrail.h"
#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "Transaction.h"
#include "WorkDays.h"
#include "cApp.h"

namespace
{
const QString kActive = QStringLiteral("Active");
// CommentWithNote cuts every comment it returns to this many characters.
constexpr int kCommentLength = 255;
} // namespace

DueDates::DueDates(Database &db)
    : m_db(db)
{
}

QDate DueDates::lastDone(long itemNo)
{
    // Max over no rows, or over only null dates, gives null, which converts to an invalid QDate;
    // callers test isValid.
    return m_db
        .scalar(QStringLiteral(
                    "SELECT Max([Date Done]) AS MaxDateDone FROM History WHERE [Item No] = ?;"),
            { qint64(itemNo) })
        .toDate();
}

QDate DueDates::openDue(long itemNo)
{
    // An open row is one with no Date Done; when there are several, the latest due date counts.
    return m_db
        .scalar(QStringLiteral("SELECT Max([Date Due]) AS MaxDateDue FROM History "
                               "WHERE [Item No] = ? AND IsNull([Date Done]);"),
            { qint64(itemNo) })
        .toDate();
}

void DueDates::addOpenRow(long itemNo)
{
    Transaction tx(m_db);
    m_db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due], [Comment]) VALUES (?, ?, ?)"),
        { qint64(itemNo), Clock::today(), GetMessage(8015) });
    // The audit row takes lastInsertId, so it must follow the insert directly; both sit in one
    // transaction.
    AuditTrail(m_db).Add(QStringLiteral("History"), QString::number(itemNo), m_db.lastInsertId());
    tx.commit();
}

QString DueDates::ResetNote(const QDate &from, const QDate &to)
{
    const QString blank = QStringLiteral(" ");
    // Built from messages 8016 to 8019 joined by single blanks, with the old date, the new date,
    // the user's full name and today's date in turn, ending in a full stop.
    return GetMessage(8016) + blank + ShortDateText(from) + blank + GetMessage(8017) + blank
        + ShortDateText(to) + blank + GetMessage(8018) + blank + App().UserFullName() + blank
        + GetMessage(8019) + blank + ShortDateText(Clock::today()) + QStringLiteral(".");
}

QString DueDates::CommentWithNote(const QString &comment, const QString &note)
{
    // An empty comment becomes the note alone. Otherwise the result is comment + " - " + note, cut
    // to 255 characters, so a long comment can cut off the end of the note.
    if (comment.isEmpty())
        return note.left(kCommentLength);
    return (comment + QStringLiteral(" - ") + note).left(kCommentLength);
}

void DueDates::resetDueDate(long itemNo, const QDate &due, const QDate &lastDoneDate, long interval)
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT * FROM History WHERE [Item No] = %1 AND "
                                                "[Date Due] = %2 AND [Date Done] Is Null;")
                                     .arg(itemNo)
                                     .arg(SqlDate(due)),
        RecordsetType::Dynaset);
    // The row must match the item, the exact due date and an empty Date Done; if none matches,
    // nothing changes.
    if (rs->eof())
        return;
    const QDate base = lastDoneDate.isValid() ? lastDoneDate : Clock::today();
    // The interval counts days from the last done date, or from today when the item was never
    // done: for interval 30 the new date is that base plus 30 days, then moved by ShiftToWorkDay.
    const QDate newDue = ShiftToWorkDay(base.addDays(interval), m_db);
    const QString note = ResetNote(due, newDue);
    const QString comment = CommentWithNote(rs->value(QStringLiteral("Comment")).toString(), note);
    const qint64 id = rs->value(QStringLiteral("ID")).toLongLong();

    // The transaction starts after all values are read, and covers the row update and its audit
    // entry for Date Due and Comment, keyed by the item number and the History row ID.
    Transaction tx(m_db);
    rs->edit();
    rs->setValue(QStringLiteral("Date Due"), newDue);
    rs->setValue(QStringLiteral("Comment"), comment);
    rs->update();
    const QString key = QString::number(itemNo);
    AuditTrail(m_db).RecordChange(QStringLiteral("History"), key,
        { { QStringLiteral("Date Due"), ShortDateText(due), ShortDateText(newDue) },
            { QStringLiteral("Comment"), note, comment } },
        id);
    tx.commit();
}

void DueDates::MoveDueDate(long itemNo, const QString &actionInterval)
{
    bool ok = false;
    // Trimming lets " 30 " parse. An empty or non-numeric interval throws before any row is read
    // or written.
    const long interval = actionInterval.trimmed().toLong(&ok);
    if (!ok)
        throw DbError(DbError::ConversionError, GetMessage(9105));
    const QDate due = openDue(itemNo);
    if (due.isValid())
        resetDueDate(itemNo, due, lastDone(itemNo), interval);
}

bool DueDates::isOut(long itemNo, const QDate &due)
{
    const QVariant out = m_db.scalar(
        QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ? AND [Date Due] = ? "
                       "AND [Date Out] Is Not Null AND [Date Back] Is Null"),
        { qint64(itemNo), due });
    // Only rows with this due date count: taken out and not yet back.
    return out.toLongLong() > 0;
}

// An item without an open due date is off premises while any of its rows is, as the items
// grid shows it.
bool DueDates::anyRowOut(long itemNo)
{
    return m_db.scalar(QStringLiteral("SELECT Count(*) FROM History WHERE [Item No] = ? "
                                      "AND [Date Out] Is Not Null AND [Date Back] Is Null"),
                   { qint64(itemNo) })
               .toLongLong()
        > 0;
}

ItemDates DueDates::GetDates(
    long itemNo, const QString &status, const QString &actionInterval, bool &adjustDueDate)
{
    ProcGuard guard(QStringLiteral("GetDates"), QStringLiteral("DueDates"));
    ItemDates dates;
    // Defaults for an inactive item, or one with no due date: a single blank and NOTACTIVE.
    dates.nextDue = QStringLiteral(" ");
    dates.statusFlag = QStringLiteral("NOTACTIVE");
    try {
        const bool active = status == kActive;
        const QDate done = lastDone(itemNo);
        // An active item that was never done shows "Item is Active"; an inactive one always gets
        // the last-action text, even with an invalid date.
        if (done.isValid() || !active)
            dates.lastAction = QStringLiteral("Last action date:  ") + ShortDateText(done);
        else
            dates.lastAction = QStringLiteral("Item is ") + status;

        QDate due = active ? openDue(itemNo) : QDate();
        // The new row's due date is today. adjustDueDate is cleared so that the fresh row is not
        // moved again in the same call.
        if (active && !due.isValid()) {
            dates.messages.append({ QStringLiteral("GetDates"), QStringLiteral("Empty"),
                MsgOk | MsgNoLog, GetMessage(9033), 9033 });
            addOpenRow(itemNo);
            due = Clock::today();
            adjustDueDate = false;
            dates.historyChanged = true;
        }
        if (active && adjustDueDate) {
            MoveDueDate(itemNo, actionInterval);
            // The due date is read again because the move may find no row, or may change the date.
            due = openDue(itemNo);
            adjustDueDate = false;
            dates.historyChanged = true;
        }
        if (active && due.isValid()) {
            App().setNextActionDue(due);
            dates.nextDue = QStringLiteral("Next due date:  ")
                + NextDueText(due, App().UseMMYYYYFormat() != 0);
            dates.state = DueStateNow(due);
            // A normal state gives NOPASTDUE; any other state takes its text from DuePicture.
            dates.statusFlag = dates.state == DueState::Normal ? QStringLiteral("NOPASTDUE")
                                                               : DuePicture(dates.state);
            // With a due date, only rows for that date decide whether the item is out; without
            // one, any row that is out and not back does.
            dates.itemOut = isOut(itemNo, due);
        } else {
            App().setNextActionDue(QVariant());
            dates.itemOut = anyRowOut(itemNo);
        }
    } catch (const std::exception &error) {
        // On failure, the description is queued after any earlier notice, and the fields keep
        // whatever was set before the exception.
        dates.messages.append(AuditedChange::describe(QStringLiteral("GetDates"), error));
    }
    return dates;
}
