/*
 * Tests RecordAction, which for one item and a mode of Record, Out or In works on that item's open
 * History row. The constructor reads the rows, and countMessage and countRefusal say whether the
 * mode fits them. check validates a RecordEntry one field at a time in a fixed order, and save
 * writes it with one audit entry per field written. Refusals are returned for the window to show;
 * a failed audit write makes save throw and leaves History unchanged.
 */
#include "DueRule.h"
#include "ItemsFixture.h"
#include "Messages.h"
#include "RecordAction.h"
#include "cApp.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace
{
// A passing entry: done and back on the same date, with pass 0 and unscheduled 1, which save
// stores as Pass Yes and Unscheduled No; -1 in either means no option chosen.
RecordEntry passed(const QDate &done)
{
    RecordEntry e;
    e.dateDone = done;
    e.dateBack = done;
    e.pass = 0;
    e.unscheduled = 1;
    return e;
}
} // namespace

// Each case adds open rows and rows with a Date Out to one done row. Record needs exactly one open
// row not out, Out needs one open row not yet out, and In needs exactly one row out.
TEST(RecordAction, CountOfTheModesRow)
{
    struct Case {
        const char *name;
        int open; // open rows not out
        int out; // open rows out
        RecordMode mode;
        long message;
    };
    const QList<Case> cases {
        { "record one open row", 1, 0, RecordMode::Record, 0 },
        { "record only a row out", 0, 1, RecordMode::Record, 9062 },
        { "in the row out", 0, 1, RecordMode::In, 0 },
        { "record two open rows", 2, 0, RecordMode::Record, 9063 },
        { "out two open rows", 2, 0, RecordMode::Out, 9063 },
        { "out already sent", 0, 1, RecordMode::Out, 9064 },
        { "in nothing out", 1, 0, RecordMode::In, 9065 },
        { "in two rows out", 0, 2, RecordMode::In, 9066 },
    };
    for (const Case &c : cases) {
        ItemsFixture f;
        f.item(7);
        f.row(7, QDate(2026, 1, 1), QDate(2026, 1, 1));
        for (int i = 0; i < c.open; ++i)
            f.row(7, QDate(2026, 4, 1 + i));
        for (int i = 0; i < c.out; ++i)
            f.row(7, QDate(2026, 5, 1 + i), {}, QDate(2026, 3, 1));
        RecordAction action(f.db, 7, c.mode);
        EXPECT_EQ(action.countMessage(), c.message) << c.name;
        const RecordRefusal refusal = action.countRefusal();
        EXPECT_EQ(refusal.refused(), c.message != 0) << c.name;
        EXPECT_EQ(refusal.id, c.message) << c.name;
        EXPECT_EQ(refusal.text, c.message ? GetMessage(c.message) : QString()) << c.name;
        // A count refusal's style is MsgOk with MsgNoLog; when nothing is refused, the style is 0.
        EXPECT_EQ(refusal.style, quint32(c.message ? MsgOk | MsgNoLog : 0)) << c.name;
        EXPECT_TRUE(f.ui.shown().isEmpty()) << c.name << ": the window shows it";
    }
}

// The open row was sent out on 1 March. Each case changes a passing entry; the id and focus name
// the first check that fails, and a zero id means the entry passes.
TEST(RecordAction, ChecksInTheirOrder)
{
    ItemsFixture f;
    // A failed entry needs a comment of at least 10 characters: "too short" has 9 and is refused,
    // "long enough" has 11 and passes. Comments longer than 255 are refused.
    f.app->setMinPFCommentLength(10);
    f.item(7);
    f.row(7, QDate(2026, 4, 1), {}, QDate(2026, 3, 1));
    RecordAction in(f.db, 7, RecordMode::In);
    const QDate today = ItemsFixture::today();
    struct Case {
        const char *name;
        std::function<void(RecordEntry &)> change;
        long id;
        QString focus;
    };
    const QList<Case> cases {
        { "no pass option",
            [](RecordEntry &e) {
                e.pass = -1;
                e.unscheduled = -1;
            },
            9068, {} },
        { "failed, 9 characters",
            [](RecordEntry &e) {
                e.pass = 1;
                e.comment = QStringLiteral("too short");
            },
            9069, "txtComment" },
        { "failed, 10 characters",
            [](RecordEntry &e) {
                e.pass = 1;
                e.comment = QStringLiteral("long enough");
            },
            0, {} },
        { "passed, no comment", [](RecordEntry &) {}, 0, {} },
        { "comment too long", [](RecordEntry &e) { e.comment = QString(256, QLatin1Char('c')); },
            9070, "txtComment" },
        { "no unscheduled option", [](RecordEntry &e) { e.unscheduled = -1; }, 9071, {} },
        { "empty date done", [](RecordEntry &e) { e.dateDone = QDate(); }, 9072, "dtpDateDone" },
        { "date done tomorrow", [today](RecordEntry &e) { e.dateDone = today.addDays(1); }, 9073,
            "dtpDateDone" },
        { "empty date back", [](RecordEntry &e) { e.dateBack = QDate(); }, 9072, "dtpDateBack" },
        { "date back tomorrow", [today](RecordEntry &e) { e.dateBack = today.addDays(1); }, 9074,
            "dtpDateBack" },
        { "date done before it was sent", [](RecordEntry &e) { e.dateDone = QDate(2026, 2, 28); },
            9136, "dtpDateDone" },
        { "date back before it was sent", [](RecordEntry &e) { e.dateBack = QDate(2026, 2, 28); },
            9137, "dtpDateBack" },
        { "done and back the day it was sent",
            [](RecordEntry &e) {
                e.dateDone = QDate(2026, 3, 1);
                e.dateBack = QDate(2026, 3, 1);
            },
            0, {} },
        { "cost abc", [](RecordEntry &e) { e.cost = QStringLiteral("abc"); }, 9075, "txtCost" },
        { "time 1h", [](RecordEntry &e) { e.time = QStringLiteral("1h"); }, 9076,
            "txtTimeRequired" },
        { "numbers",
            [](RecordEntry &e) {
                e.time = QStringLiteral("1.5");
                e.cost = QStringLiteral("120.50");
            },
            0, {} },
    };
    for (const Case &c : cases) {
        RecordEntry e = passed(today);
        c.change(e);
        const RecordRefusal r = in.check(e);
        EXPECT_EQ(r.id, c.id) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        if (r.refused()) {
            EXPECT_TRUE(r.style & 0x200000) << c.name;
        }
    }
    // The currency refusal quotes the typed text, and the early-date refusal appends the row's
    // sent date, 1 March, to message 9136.
    RecordEntry cost = passed(today);
    cost.cost = QStringLiteral("abc");
    EXPECT_EQ(in.check(cost).text, QStringLiteral("abc is not a currency (monetary) value."));
    RecordEntry early = passed(QDate(2026, 2, 28));
    EXPECT_EQ(in.check(early).text,
        GetMessage(9136) + QLatin1Char(' ') + ShortDateText(QDate(2026, 3, 1)) + QLatin1Char('.'));

    // A minimum of 0 lets a failed entry through with no comment.
    f.app->setMinPFCommentLength(0);
    RecordEntry failed = passed(today);
    failed.pass = 1;
    EXPECT_FALSE(in.check(failed).refused());
}

// Out checks run in this order: no sent date, a sent date after today, then no agency.
TEST(RecordAction, OutChecks)
{
    ItemsFixture f;
    f.item(7);
    f.row(7, QDate(2026, 4, 1));
    RecordAction out(f.db, 7, RecordMode::Out);
    RecordEntry e;
    EXPECT_EQ(out.check(e).id, 9072);
    e.dateSent = ItemsFixture::today().addDays(1);
    EXPECT_EQ(out.check(e).id, 9077);
    e.dateSent = ItemsFixture::today();
    EXPECT_EQ(out.check(e).id, 9078);
    e.agency = QStringLiteral("Acme Labs");
    EXPECT_FALSE(out.check(e).refused());
}

// The open row is filled in place, then a new row is added due 15 March + 30 = 14 April, counted
// from the done date, not the 20 March due date. Only fields with values get Edit entries, so Time
// and Comment get none.
TEST(RecordAction, RecordCompletesTheRowAndAddsTheNext)
{
    ItemsFixture f;
    f.item(7);
    const qint64 open = f.row(7, QDate(2026, 3, 20));
    RecordAction record(f.db, 7, RecordMode::Record);
    RecordEntry e = passed(QDate(2026, 3, 15));
    e.cost = QStringLiteral("12.5");
    e.costChanged = true;
    e.certificate = QStringLiteral("C-1");
    e.certificateChanged = true;
    EXPECT_EQ(record.save(e, QStringLiteral("30")), RecordAction::Saved::Completed);

    auto rs = f.db.openRecordset(
        QStringLiteral("SELECT * FROM History WHERE [Item No] = 7 ORDER BY ID"),
        RecordsetType::Snapshot);
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(QStringLiteral("ID")).toLongLong(), open);
    EXPECT_EQ(rs->value(QStringLiteral("Date Done")).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(rs->value(QStringLiteral("Pass")).toString(), QStringLiteral("Yes"));
    EXPECT_EQ(rs->value(QStringLiteral("Unscheduled")).toString(), QStringLiteral("No"));
    EXPECT_EQ(rs->value(QStringLiteral("Actual Cost")).toDouble(), 12.5);
    EXPECT_TRUE(rs->value(QStringLiteral("Actual Time")).isNull());
    EXPECT_TRUE(rs->value(QStringLiteral("Comment")).isNull());
    EXPECT_EQ(rs->value(QStringLiteral("By")).toString(), QStringLiteral("Pat Tester"));
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("Date Due")).toDate(), QDate(2026, 4, 14));
    EXPECT_EQ(rs->value(QStringLiteral("By")).toString(), QStringLiteral("Pat Tester"));
    // The new row carries only its due date and By; the other listed fields start Null.
    for (const char *empty :
        { "Date Done", "Pass", "Comment", "Date Out", "Certificate No", "Actual Cost" })
        EXPECT_TRUE(rs->value(QString::fromLatin1(empty)).isNull()) << empty;

    const QString done = ShortDateText(QDate(2026, 3, 15));
    EXPECT_EQ(f.audit(),
        (QStringList { QStringLiteral("Edit|Date Done||") + done,
            QStringLiteral("Edit|Unscheduled||No"), QStringLiteral("Edit|Certificate No||C-1"),
            QStringLiteral("Edit|Pass||Yes"), QStringLiteral("Edit|By||Pat Tester"),
            QStringLiteral("Edit|Actual Cost||12.5"), QStringLiteral("Add|N/A|N/A|N/A") }));
}

// An empty interval still completes the open row but adds none after it, leaving one row and no
// open one.
TEST(RecordAction, UnusableIntervalCompletesWithoutANextRow)
{
    ItemsFixture f;
    f.item(7);
    f.row(7, QDate(2026, 3, 20));
    RecordAction record(f.db, 7, RecordMode::Record);
    EXPECT_EQ(record.save(passed(ItemsFixture::today()), QString()),
        RecordAction::Saved::CompletedWithoutNextRow);
    EXPECT_EQ(f.historyRows(7), 1);
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM History WHERE [Date Done] Is Null")), 0);
}

// When the audit cannot be written, save throws and the open row stays open.
TEST(RecordAction, FailedAuditLeavesTheItemAsItWas)
{
    ItemsFixture f;
    f.item(7);
    f.row(7, QDate(2026, 3, 20));
    f.breakAudit();
    RecordAction record(f.db, 7, RecordMode::Record);
    EXPECT_ANY_THROW(record.save(passed(ItemsFixture::today()), QStringLiteral("30")));
    EXPECT_EQ(f.historyRows(7), 1);
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM History WHERE [Date Done] Is Null")), 1);
}

// Sending out edits the open row and adds none; agency, Date Out and By each get an Edit entry.
TEST(RecordAction, SendOutRecordsTheAgencyChange)
{
    ItemsFixture f;
    f.item(7);
    f.row(7, QDate(2026, 3, 20));
    RecordAction out(f.db, 7, RecordMode::Out);
    RecordEntry e;
    e.dateSent = ItemsFixture::today();
    e.agency = QStringLiteral("Acme Labs");
    EXPECT_EQ(out.save(e, QStringLiteral("30")), RecordAction::Saved::Completed);
    EXPECT_EQ(f.historyRows(7), 1);
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Contract Agency] FROM History")).toString(),
        QStringLiteral("Acme Labs"));
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Date Out] FROM History")).toDate(),
        ItemsFixture::today());
    EXPECT_EQ(f.audit(),
        (QStringList { QStringLiteral("Edit|Contract Agency||Acme Labs"),
            QStringLiteral("Edit|Date Out||") + ShortDateText(ItemsFixture::today()),
            QStringLiteral("Edit|By||Pat Tester") }));
}

// Under a German default locale, "12,5" and "0,75" pass the checks and are stored as 12.5 and
// 0.75.
TEST(RecordAction, NumbersFollowTheUsersLocale)
{
    ItemsFixture f;
    f.item(7);
    f.row(7, QDate(2026, 3, 20));
    // Holds the current default so it can be put back right after save, before the reads and any
    // later test.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RecordAction record(f.db, 7, RecordMode::Record);
    RecordEntry e = passed(ItemsFixture::today());
    e.cost = QStringLiteral("12,5");
    e.time = QStringLiteral("0,75");
    EXPECT_FALSE(record.check(e).refused());
    record.save(e, QStringLiteral("30"));
    QLocale::setDefault(previous);
    EXPECT_EQ(f.db.scalar(QStringLiteral(
                              "SELECT [Actual Cost] FROM History WHERE [Date Done] Is Not Null"))
                  .toDouble(),
        12.5);
    EXPECT_EQ(f.db.scalar(QStringLiteral(
                              "SELECT [Actual Time] FROM History WHERE [Date Done] Is Not Null"))
                  .toDouble(),
        0.75);
}
