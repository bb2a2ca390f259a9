#pragma once

#include "DueRule.h"
#include "ErrorMessage.h"

#include <QList>
#include <QString>

class Database;

// What the Form View shows of an item's dates.
struct ItemDates {
    QString lastAction; // "Last action date:  ..." or "Item is <status>"
    QString nextDue; // "Next due date:  ..." or a single blank
    DueState state = DueState::Normal; // colour of the next-due text
    QString statusFlag; // "PASTDUE", "CAUTION", "NOPASTDUE" or "NOTACTIVE"
    bool itemOut = false; // off-premises flag
    bool historyChanged = false; // a row was added or its due date reset: refill the grid
    // What the window shows, in this order: the notice that an open row is being added
    // (9033), the failure under "GetDates".
    QList<ErrorMessage> messages;
};

// The last action and next due date of an item, the open due row an active item must have,
// and the new due date when the action interval changes or the item becomes active.
class DueDates
{
public:
    explicit DueDates(Database &db);

    // status: the item's Status as shown; actionInterval: the Action Interval box's text.
    // adjustDueDate is set to false once the due date was reset or a due row was added.
    // Sets NextActionDue of the run. Shows nothing: notices and errors come back in messages.
    ItemDates GetDates(
        long itemNo, const QString &status, const QString &actionInterval, bool &adjustDueDate);

    // Moves the open due date of an active item to its last action (or today) plus the
    // interval, on a work day, with its audit rows; nothing without an open row. Throws
    // (DbError, AuditError): run it inside the change that saves the interval.
    void MoveDueDate(long itemNo, const QString &actionInterval);

    // The note written into the comment when a due date is reset, and the comment it gives.
    static QString ResetNote(const QDate &from, const QDate &to);
    static QString CommentWithNote(const QString &comment, const QString &note);

private:
    QDate lastDone(long itemNo);
    QDate openDue(long itemNo);
    void addOpenRow(long itemNo);
    void resetDueDate(long itemNo, const QDate &due, const QDate &lastDone, long interval);
    bool isOut(long itemNo, const QDate &due);
    bool anyRowOut(long itemNo);

    Database &m_db;
};
