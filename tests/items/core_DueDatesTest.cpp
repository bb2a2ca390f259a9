/*
 * Checks DueDates::GetDates, which for one item reads its History and returns several results: the
 * last-action and next-due labels, a status flag, an out flag and any messages. It may also add or
 * edit History rows with audit entries. Messages come back in ItemDates for the window to show, so
 * f.ui stays empty. The bool passed by reference is expected false after a row is added or a due
 * date is reset. ResetNote and CommentWithNote build the comment that records a due date moved by
 * a changed interval.
 */
#include "DueDates.h"
#include "ItemsFixture.h"
#include "Messages.h"
#include "cApp.h"

#include <gtest/gtest.h>

// With no History, an active item gets one row due today, with a fixed comment and one Add audit
// entry. The result holds notice 9033 and the CAUTION flag, and the app's next action date becomes
// today.
TEST(GetDates, ActiveItemWithoutHistoryGetsARowDueToday)
{
    ItemsFixture f;
    f.item(1);
    bool adjust = true;
    const ItemDates dates
        = DueDates(f.db).GetDates(1, QStringLiteral("Active"), QStringLiteral("30"), adjust);
    ASSERT_EQ(dates.messages.size(), 1);
    EXPECT_EQ(dates.messages[0].number, 9033);
    EXPECT_EQ(dates.messages[0].text, GetMessage(9033));
    EXPECT_TRUE(f.ui.shown().isEmpty()) << "the window shows it";
    EXPECT_FALSE(adjust);
    EXPECT_EQ(f.historyRows(1), 1);
    EXPECT_EQ(
        f.db.scalar(QStringLiteral("SELECT [Comment] FROM History WHERE [Item No] = 1")).toString(),
        QStringLiteral("Record added by Calidora"));
    EXPECT_EQ(
        f.db.scalar(QStringLiteral("SELECT [Date Due] FROM History WHERE [Item No] = 1")).toDate(),
        ItemsFixture::today());
    EXPECT_EQ(f.audit(), QStringList { QStringLiteral("Add|N/A|N/A|N/A") });
    EXPECT_EQ(dates.lastAction, QStringLiteral("Item is Active"));
    EXPECT_EQ(
        dates.nextDue, QStringLiteral("Next due date:  ") + ShortDateText(ItemsFixture::today()));
    EXPECT_EQ(dates.statusFlag, QStringLiteral("CAUTION"));
    EXPECT_EQ(f.app->NextActionDue().toDate(), ItemsFixture::today());
}

// The first row was done on 1 February; the second is open, due 10 March, and was sent out on 9
// March. The label takes its date from the done row, and the row sent out sets itemOut.
TEST(GetDates, LabelsAndFlagsFollowTheOpenRow)
{
    ItemsFixture f;
    f.item(1);
    f.row(1, QDate(2026, 2, 1), QDate(2026, 2, 1));
    f.row(1, QDate(2026, 3, 10), {}, QDate(2026, 3, 9));
    bool adjust = false;
    ItemDates dates
        = DueDates(f.db).GetDates(1, QStringLiteral("Active"), QStringLiteral("30"), adjust);
    EXPECT_EQ(
        dates.lastAction, QStringLiteral("Last action date:  ") + ShortDateText(QDate(2026, 2, 1)));
    EXPECT_EQ(dates.statusFlag, QStringLiteral("PASTDUE"));
    EXPECT_EQ(dates.state, DueState::PastDue);
    EXPECT_TRUE(dates.itemOut);

    // With the month-year setting on, the same due date is shown as 03/2026.
    f.app->setUseMMYYYYFormat(1);
    dates = DueDates(f.db).GetDates(1, QStringLiteral("Active"), QStringLiteral("30"), adjust);
    EXPECT_EQ(dates.nextDue, QStringLiteral("Next due date:  03/2026"));
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
}

// A retired item keeps its History row but clears the app's next action date; both labels lose
// their dates.
TEST(GetDates, InactiveItemShowsNoDueDate)
{
    ItemsFixture f;
    f.item(1, QStringLiteral("Retired"));
    f.row(1, QDate(2026, 4, 1));
    f.app->setNextActionDue(QDate(2026, 4, 1));
    bool adjust = true;
    const ItemDates dates
        = DueDates(f.db).GetDates(1, QStringLiteral("Retired"), QStringLiteral("30"), adjust);
    EXPECT_EQ(dates.statusFlag, QStringLiteral("NOTACTIVE"));
    EXPECT_EQ(dates.nextDue, QStringLiteral(" "));
    EXPECT_EQ(dates.lastAction, QStringLiteral("Last action date:  "));
    EXPECT_FALSE(dates.itemOut);
    EXPECT_TRUE(f.app->NextActionDue().isNull());
    EXPECT_EQ(f.historyRows(1), 1);
}

// Days 1 and 7 are not workdays and moves go later. The new interval of 34 is counted from the
// done date of 1 March, not from the open row's due date of 31 March.
TEST(GetDates, ChangedIntervalResetsTheDueDateWithANote)
{
    ItemsFixture f;
    f.item(1);
    f.app->setAdjustWorkdays(1);
    f.app->setAdjustLater(1);
    f.app->setDayofWeek(1, 0);
    f.app->setDayofWeek(7, 0);
    f.row(1, QDate(2026, 3, 1), QDate(2026, 3, 1));
    const qint64 open = f.row(1, QDate(2026, 3, 31), {}, {}, {}, QStringLiteral("Bring the case"));
    bool adjust = true;
    // 1 March + 34 days is Saturday 4 April: moved to Monday 6 April.
    const ItemDates dates
        = DueDates(f.db).GetDates(1, QStringLiteral("Active"), QStringLiteral("34"), adjust);
    EXPECT_FALSE(adjust);
    EXPECT_TRUE(dates.historyChanged);
    const QDate newDue(2026, 4, 6);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Date Due] FROM History WHERE ID = ?"), { open })
                  .toDate(),
        newDue);
    // The note is built with the same two dates so the expected comment matches what GetDates
    // wrote.
    const QString note = DueDates::ResetNote(QDate(2026, 3, 31), newDue);
    EXPECT_TRUE(note.startsWith(QStringLiteral("The 'Date Due' was reset from ")));
    EXPECT_TRUE(note.contains(QStringLiteral("Pat Tester on ")));
    // The open row's existing comment is kept, with the note joined after " - ".
    const QString comment = QStringLiteral("Bring the case - ") + note;
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Comment] FROM History WHERE ID = ?"), { open })
                  .toString(),
        comment);
    // Each changed column gets its own Edit entry, with the old value before the new, due date
    // first.
    EXPECT_EQ(f.audit(),
        (QStringList { QStringLiteral("Edit|Date Due|%1|%2")
                           .arg(ShortDateText(QDate(2026, 3, 31)), ShortDateText(newDue)),
            QStringLiteral("Edit|Comment|%1|%2").arg(note, comment) }));
    EXPECT_EQ(dates.nextDue, QStringLiteral("Next due date:  ") + ShortDateText(newDue));
}

// 240 characters plus " - " plus the note exceed 255, so the end is cut and the original comment
// stays whole; an empty comment gives the note alone.
TEST(GetDates, ResetNoteIsCutTo255Characters)
{
    ItemsFixture f;
    const QString note = DueDates::ResetNote(QDate(2026, 3, 1), QDate(2026, 4, 1));
    EXPECT_EQ(DueDates::CommentWithNote(QString(), note), note);
    const QString joined = DueDates::CommentWithNote(QString(240, QLatin1Char('x')), note);
    EXPECT_EQ(joined.size(), 255);
    EXPECT_TRUE(joined.startsWith(QString(240, QLatin1Char('x')) + QStringLiteral(" - The")));
}

// The History row added for an item without history is undone when its audit entry cannot be
// written, so no row remains.
TEST(GetDates, FailedAuditLeavesTheHistoryAsItWas)
{
    ItemsFixture f;
    f.item(1);
    f.breakAudit();
    bool adjust = false;
    const ItemDates dates
        = DueDates(f.db).GetDates(1, QStringLiteral("Active"), QStringLiteral("30"), adjust);
    EXPECT_EQ(f.historyRows(1), 0);
    // The notice, then the failure as the audit trail words it; the window shows both.
    ASSERT_EQ(dates.messages.size(), 2);
    EXPECT_EQ(dates.messages[0].number, 9033);
    EXPECT_EQ(dates.messages[1].module, QStringLiteral("modAuditTrail"));
    EXPECT_TRUE(f.ui.shown().isEmpty());
}
