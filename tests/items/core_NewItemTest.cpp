// The rules of the add-item wizard: the checks of Next, the first due date, the summary, clones
// and the writing of a new item with its first History rows in one transaction.
#include "DueRule.h"
#include "ItemsFixture.h"
#include "Messages.h"
#include "NewItem.h"

#include <gtest/gtest.h>

namespace
{
// An entry that passes every page: active, interval 30, last action 1 March 2026.
NewItemEntry complete()
{
    NewItemEntry e;
    // Custodian, Location, Manufacturer and Item Type name rows that NewItemFixture inserts, so
    // the required-lookup checks pass.
    e.description = QStringLiteral("Torque wrench 20-100 Nm");
    e.modelNo = QStringLiteral("TW-100");
    e.custodian = QStringLiteral("Lab");
    e.location = QStringLiteral("Bench 4");
    e.manufacturer = QStringLiteral("Acme");
    e.itemType = QStringLiteral("Gauge");
    e.interval = QStringLiteral("30");
    e.lastAction = QDate(2026, 3, 1);
    // 31 March is 1 March plus the interval of 30, the date dueDate gives when no move applies.
    e.dateDue = QDate(2026, 3, 31);
    return e;
}

// Adds one row to each required lookup table so that complete() refers to existing values.
struct NewItemFixture : ItemsFixture {
    NewItemFixture()
    {
        lookup("Custodian", "Lab");
        lookup("Location", "Bench 4");
        lookup("Manufacturer", "Acme");
        lookup("Item Type", "Gauge");
    }
    // Each table's value column shares the table's name, so the name fills both brackets, while
    // the value is bound as a parameter.
    void lookup(const char *table, const char *value)
    {
        db.execute(QStringLiteral("INSERT INTO [%1] ([%1]) VALUES (?)").arg(QLatin1String(table)),
            { QString::fromLatin1(value) });
    }
    // A Null cell reads as an empty string through QVariant::toString.
    QString itemValue(long itemNo, const char *column)
    {
        return db
            .scalar(QStringLiteral("SELECT [%1] FROM ItemMaster WHERE [Item No] = ?")
                        .arg(QLatin1String(column)),
                { qint64(itemNo) })
            .toString();
    }
    // History rows "Date Done|Date Due|By|Comment" in ID order.
    QStringList history(long itemNo)
    {
        QStringList rows;
        // Dates come back as ISO text, and Null cells as empty fields between the bars.
        auto rs = db.openRecordset(
            QStringLiteral("SELECT * FROM History WHERE [Item No] = ? ORDER BY ID"),
            RecordsetType::Snapshot, { qint64(itemNo) });
        for (; !rs->eof(); rs->moveNext())
            rows << QStringList { rs->value(QStringLiteral("Date Done")).toString(),
                rs->value(QStringLiteral("Date Due")).toString(),
                rs->value(QStringLiteral("By")).toString(),
                rs->value(QStringLiteral("Comment")).toString() }
                        .join(QLatin1Char('|'));
        return rows;
    }
};
} // namespace

// Each case starts from complete(), breaks one or two fields and checks one page. Where two fields
// fail, the expected id and focus show which check runs first: Location before Manufacturer,
// Status before Item Type.
TEST(NewItem, ChecksOfNextInTheirOrder)
{
    struct Case {
        const char *name;
        int page;
        std::function<void(NewItemEntry &)> change;
        long id;
        const char *text; // the start of the message, or the whole
        const char *focus;
    };
    // A zero id with empty text and focus means the page passes. The interval cases show 0 and
    // 1828 refused with 9058, text starting with the number, and 1827 accepted.
    const QList<Case> cases {
        { "complete page 1", 1, [](NewItemEntry &) {}, 0, "", "" },
        { "empty description", 1, [](NewItemEntry &e) { e.description = QStringLiteral("  "); },
            9116, "The Item Description cannot be blank.", "txtItemDescription" },
        { "no custodian", 2, [](NewItemEntry &e) { e.custodian.clear(); }, 9117,
            "You have not selected a value for the required field Custodian.", "cboLookups5" },
        { "no location or manufacturer: location first", 2,
            [](NewItemEntry &e) {
                e.location.clear();
                e.manufacturer.clear();
            },
            9117, "You have not selected a value for the required field Location.", "cboLookups6" },
        { "no manufacturer", 2, [](NewItemEntry &e) { e.manufacturer.clear(); }, 9117,
            "You have not selected a value for the required field Manufacturer.", "cboLookups2" },
        { "page 3 has no checks", 3, [](NewItemEntry &e) { e = NewItemEntry(); }, 0, "", "" },
        { "no status before no type", 4,
            [](NewItemEntry &e) {
                e.status.clear();
                e.itemType.clear();
            },
            9117, "You have not selected a value for the required field Status.", "cboLookups8" },
        { "no item type", 4, [](NewItemEntry &e) { e.itemType.clear(); }, 9117,
            "You have not selected a value for the required field Item Type.", "cboLookups4" },
        { "empty interval", 4, [](NewItemEntry &e) { e.interval.clear(); }, 9061,
            "This value cannot be null.", "txtActionInterval" },
        { "interval 0", 4, [](NewItemEntry &e) { e.interval = QStringLiteral("0"); }, 9058, "0 ",
            "txtActionInterval" },
        { "interval 1828", 4, [](NewItemEntry &e) { e.interval = QStringLiteral("1828"); }, 9058,
            "1828 ", "txtActionInterval" },
        { "interval 12.5", 4, [](NewItemEntry &e) { e.interval = QStringLiteral("12.5"); }, 9105,
            "", "txtActionInterval" },
        { "interval 1827 passes", 4, [](NewItemEntry &e) { e.interval = QStringLiteral("1827"); },
            0, "", "" },
        { "inactive item: interval not looked at", 4,
            [](NewItemEntry &e) {
                e.status = QStringLiteral("Inactive");
                e.interval = QStringLiteral("12.5");
                e.lastAction = QDate();
            },
            0, "", "" },
        { "active item without a last action date", 4,
            [](NewItemEntry &e) { e.lastAction = QDate(); }, 9072, "", "dtpLastActionDate" },
        { "pages 5 and 6 have no checks", 5, [](NewItemEntry &e) { e = NewItemEntry(); }, 0, "",
            "" },
    };
    NewItemFixture f;
    const NewItem rules(f.db);
    for (const Case &c : cases) {
        NewItemEntry e = complete();
        c.change(e);
        const NewItemRefusal r = rules.checkPage(c.page, e);
        EXPECT_EQ(r.id, c.id) << c.name;
        // An empty expected text accepts any text, so such cases check only the id and focus.
        EXPECT_TRUE(r.text.startsWith(QLatin1String(c.text)) || !*c.text)
            << c.name << ": " << r.text.toStdString();
        EXPECT_EQ(r.focus, QLatin1String(c.focus)) << c.name;
        // Every refusal carries MsgNoLog in its style.
        if (r.refused()) {
            EXPECT_TRUE(r.style & MsgNoLog) << c.name;
        }
    }
    EXPECT_TRUE(f.ui.shown().isEmpty()) << "the rules show nothing themselves";
}

// Only an active status asks, compared without regard to case. 365 does not ask, 366 and 400 do,
// and 1828 does not.
TEST(NewItem, LongIntervalIsAskedAbout)
{
    struct Case {
        const char *status;
        const char *interval;
        bool asks;
    };
    const Case cases[] = { { "Active", "365", false }, { "Active", "366", true },
        { "active", "400", true }, { "Active", "1828", false }, { "Inactive", "400", false } };
    for (const Case &c : cases) {
        NewItemEntry e;
        e.status = QString::fromLatin1(c.status);
        e.interval = QString::fromLatin1(c.interval);
        EXPECT_EQ(NewItem::asksAboutLongInterval(e), c.asks) << c.status << " " << c.interval;
    }
}

// Days 1 and 7 are off, holidays count and moves go later, so a due date falling on a weekend or
// the Spring day holiday is carried to the next day that is neither.
TEST(NewItem, DueDateIsMovedOffNonWorkDaysAndHolidays)
{
    NewItemFixture f;
    f.app->setAdjustWorkdays(1);
    f.app->setAdjustHolidays(1);
    f.app->setAdjustLater(1);
    f.app->setDayofWeek(1, 0);
    f.app->setDayofWeek(7, 0);
    f.holiday(QStringLiteral("Spring day"), QDate(2026, 4, 6));
    const NewItem rules(f.db);
    struct Case {
        const char *interval;
        QDate expected;
    };
    const Case cases[] = {
        { "30", QDate(2026, 3, 31) }, // a Tuesday
        { "35", QDate(2026, 4, 7) }, // Sunday 5 April, Monday 6 a holiday
        { "34", QDate(2026, 4, 7) }, // Saturday 4 April
        { "", QDate() },
        { "12.5", QDate() },
        { "0", QDate() },
        { "1828", QDate() },
    };
    // The intervals that checkPage refuses give a null date rather than a due date.
    for (const Case &c : cases)
        EXPECT_EQ(rules.dueDate(QDate(2026, 3, 1), QString::fromLatin1(c.interval)), c.expected)
            << c.interval;
}

// Twelve lines in a fixed order; the interval line adds " days", and dates use ShortDateText.
TEST(NewItem, SummaryLines)
{
    NewItemEntry e = complete();
    e.discipline = QStringLiteral("Torque");
    e.range = QStringLiteral("20-100 Nm");
    const QStringList lines = NewItem::summary(e);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Item: Torque wrench 20-100 Nm"));
    EXPECT_EQ(lines[7], QStringLiteral("Action Interval: 30 days"));
    EXPECT_EQ(lines[8], QStringLiteral("Last Action Date: ") + ShortDateText(QDate(2026, 3, 1)));
    EXPECT_EQ(lines[9], QStringLiteral("Date Due: ") + ShortDateText(QDate(2026, 3, 31)));
    EXPECT_EQ(lines[10], QStringLiteral("Metrology Discipline: Torque"));
    EXPECT_EQ(lines[11], QStringLiteral("Range: 20-100 Nm"));
}

// The next number is one past the largest Item No, so 41 gives 42, and an empty table gives 1.
TEST(NewItem, ItemNumbers)
{
    NewItemFixture f;
    const NewItem rules(f.db);
    EXPECT_EQ(rules.nextItemNo(), 1) << "the first item of a file";
    f.item(41);
    f.item(3);
    EXPECT_EQ(rules.nextItemNo(), 42) << "free numbers below the largest are not reused";
}

// An active item gets an Add audit entry of its own and two History rows, each audited. One row is
// done on the last action date with the user in By; the other is open and due on dateDue.
TEST(NewItem, AddsAnActiveItemWithTwoHistoryRowsAndTheirAuditEntries)
{
    NewItemFixture f;
    NewItem rules(f.db);
    NewItemEntry e = complete();
    e.memo.clear();
    const long no = rules.add(e);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(f.itemValue(no, "Description"), e.description);
    EXPECT_EQ(f.itemValue(no, "Action Interval"), QStringLiteral("30"));
    EXPECT_EQ(f.itemValue(no, "Standard Type"), QStringLiteral("N/A"));
    EXPECT_TRUE(f.db.scalar(QStringLiteral("SELECT Category FROM ItemMaster")).isNull())
        << "an empty optional lookup is stored as Null";
    // Columns are Date Done|Date Due|By|Comment; the open row leaves Date Done and By empty.
    EXPECT_EQ(f.history(no),
        (QStringList { QStringLiteral("2026-03-01||Pat Tester|Item added to database"),
            QStringLiteral("|2026-03-31||First action date") }));
    // Three Add entries in all: the item and the two History rows. Only the two History entries
    // carry a History ID.
    EXPECT_EQ(f.audit(),
        (QStringList { QStringLiteral("Add|N/A|N/A|N/A"), QStringLiteral("Add|N/A|N/A|N/A"),
            QStringLiteral("Add|N/A|N/A|N/A") }));
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE [Table Name] = "
                                     "'History' AND [History ID] > 0")),
        2);
}

// Item 5 exists, so the new item is 6. An inactive item stores no interval and gets only the added
// row, done on the fixture's today, 18 March, not on the entered last action date.
TEST(NewItem, InactiveItemGetsOneRowDoneTodayAndNoInterval)
{
    NewItemFixture f;
    NewItem rules(f.db);
    f.item(5);
    NewItemEntry e = complete();
    e.status = QStringLiteral("Inactive");
    e.interval.clear();
    const long no = rules.add(e);
    EXPECT_EQ(no, 6);
    EXPECT_TRUE(f.db.scalar(QStringLiteral("SELECT [Action Interval] FROM ItemMaster WHERE "
                                           "[Item No] = 6"))
                    .isNull());
    EXPECT_EQ(f.history(no),
        QStringList { QStringLiteral("2026-03-18||Pat Tester|Item added to database") });
}

// Each trigger aborts one insert. The id shows which failure message that write raises, and every
// case must leave all three tables empty and no transaction open.
TEST(NewItem, AnyFailureLeavesNothingWritten)
{
    struct Case {
        const char *name;
        const char *trigger; // SQL that makes one write fail
        long id;
    };
    // The History triggers tell the two rows apart by which date is set. The last one fires only
    // on the second History audit row, the open row's.
    const Case cases[] = {
        { "the item row", "BEFORE INSERT ON ItemMaster", 9123 },
        { "the first history row", "BEFORE INSERT ON History WHEN NEW.[Date Done] IS NOT NULL",
            9122 },
        { "the open row", "BEFORE INSERT ON History WHEN NEW.[Date Due] IS NOT NULL", 9122 },
        { "an audit row of the item",
            "BEFORE INSERT ON [Audit Trail] WHEN NEW.[Table Name] = "
            "'ItemMaster'",
            9123 },
        { "an audit row of the open row",
            "BEFORE INSERT ON [Audit Trail] WHEN NEW.[Table Name] = 'History' AND "
            "(SELECT Count(*) FROM [Audit Trail] WHERE [Table Name] = 'History') = 1",
            9122 },
    };
    for (const Case &c : cases) {
        NewItemFixture f;
        f.db.executeNative(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, "
                                          "'refused'); END;")
                               .arg(QLatin1String(c.trigger)));
        NewItem rules(f.db);
        // add reports failure by throwing NewItemFailed, so returning normally is itself a test
        // failure.
        try {
            rules.add(complete());
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const NewItemFailed &failure) {
            EXPECT_EQ(failure.id(), c.id) << c.name;
        }
        EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM ItemMaster")), 0) << c.name;
        EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM History")), 0) << c.name;
        EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail]")), 0) << c.name;
        EXPECT_EQ(f.db.transactionDepth(), 0) << c.name;
    }
}

// Item 9 is written directly. cloneInto copies its fields over the entry, turns Null into an empty
// string and leaves the entry's dates alone; an unknown item number returns false.
TEST(NewItem, CloneCopiesTheFieldsAndKeepsTheDates)
{
    NewItemFixture f;
    f.db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Manufacturer, "
                                "[Model Number], Status, [Action Interval], Range, Memo) VALUES "
                                "(9, 'Caliper', 'Acme', 'C-150', 'Active', 180, NULL, 'old')"));
    const NewItem rules(f.db);
    NewItemEntry e = complete();
    e.range = QStringLiteral("to be replaced");
    ASSERT_TRUE(rules.cloneInto(9, e));
    EXPECT_EQ(e.description, QStringLiteral("Caliper"));
    EXPECT_EQ(e.modelNo, QStringLiteral("C-150"));
    EXPECT_EQ(e.interval, QStringLiteral("180"));
    EXPECT_EQ(e.memo, QStringLiteral("old"));
    EXPECT_EQ(e.range, QString()) << "Null is copied as empty";
    EXPECT_EQ(e.custodian, QString());
    EXPECT_EQ(e.lastAction, QDate(2026, 3, 1));
    EXPECT_EQ(e.dateDue, QDate(2026, 3, 31)) << "the due date waits for the next change";
    EXPECT_FALSE(rules.cloneInto(10, e));
}
