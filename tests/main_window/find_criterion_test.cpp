// The condition of the find window, run on the item recordset of a real data file: what the
// user types is searched for, never run.
#include "Database.h"
#include "DbError.h"
#include "FindCriterion.h"
#include "Helpers.h"
#include "IniFile.h"
#include "JetSql.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "TestSession.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Each test starts from the session's data file holding eight items. Items 1 to 7 carry only the
// descriptions listed in SetUp, and item 8 carries only a date and a cost, so the expected lists
// in the case tables map straight onto these numbers.
struct FindCriterionTest : ::testing::Test {
    DataFileSession session;
    Database db;
    // Members are built in declaration order, so db already exists when items takes it.
    PrimaryItems items { db };

    void SetUp() override
    {
        db.open(session.dataPath(), session.password);
        // Index i becomes item i + 1, so "O'Brien gauge" is item 1, "a*b block" item 3, "axxb
        // block" item 6 and "Gauge" item 7.
        const QStringList descriptions = { QStringLiteral("O'Brien gauge"),
            QStringLiteral("50% [cal] set"), QStringLiteral("a*b block"),
            QStringLiteral("'; DROP TABLE ItemMaster; --"), QStringLiteral("Calibrator"),
            QStringLiteral("axxb block"), QStringLiteral("Gauge") };
        // The texts go in as bound parameters, so apostrophes and SQL words reach the table
        // unchanged.
        for (int i = 0; i < descriptions.size(); ++i)
            db.execute(
                QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
                { i + 1, descriptions[i] });
        // Through a recordset, as the program writes them (currency in its stored units).
        auto rs = db.openRecordset(QStringLiteral("ItemMaster"));
        // Item 8 gets no description. Its date and cost give the number and date cases something
        // to match, and its empty description is why "<> gauge" stops at item 6.
        rs->addNew();
        rs->setValue(QStringLiteral("Item No"), 8);
        rs->setValue(QStringLiteral("Date Acquired"), QDate(2020, 1, 2));
        rs->setValue(QStringLiteral("Acquisition Cost"), 12.5);
        rs->update();
        // Opening by Item No fixes the order in which found() reports matches; a failed open ends
        // SetUp and skips the test body.
        ASSERT_TRUE(items.open(QStringLiteral("Item No")));
    }

    // Hands FindCriterion::build the definition of the named column of the open recordset, so the
    // same expression can be accepted for one column and refused for another.
    FieldDef column(const QString &name) const
    {
        const Recordset &rs = *items.rs();
        return rs.fieldDef(rs.fieldIndex(name));
    }

    // Every matching item number, first to last, by FindFirst and FindNext.
    QList<long> found(const QString &criteria) const
    {
        // Each call starts again with FindFirst, so the result does not depend on where an earlier
        // search left the recordset; a condition matching nothing yields an empty list.
        Recordset &rs = *items.rs();
        QList<long> numbers;
        rs.findFirst(criteria);
        // FindNext goes on from the record the previous find landed on, so each match is listed
        // once, in Item No order.
        while (!rs.noMatch()) {
            numbers << long(rs.value(QStringLiteral("Item No")).toLongLong());
            rs.findNext(criteria);
        }
        return numbers;
    }
};

TEST_F(FindCriterionTest, ValuesAreSearchedForAndNeverRun)
{
    // Like matches within the text and ignores case ("o'brien" finds item 1). It treats * and ? as
    // wildcards, so "a?b" finds "a*b block" but not "axxb block", whose gap is two characters. It
    // takes brackets and % literally. "=" ignores case but compares whole texts. ">= gauge" finds
    // items 1 and 7 because, without case, "o'brien gauge" sorts after "gauge" and every other
    // description sorts before it.
    const struct {
        const char *column;
        const char *op;
        const char *expression;
        QList<long> items;
    } cases[] = {
        { "Description", "Like", "o'brien", { 1 } },
        { "Description", "Like", "[cal]", { 2 } },
        { "Description", "Like", "50%", { 2 } },
        { "Description", "Like", "a?b", { 3 } },
        { "Description", "Like", "xx*k", { 6 } },
        { "Description", "Like", "'; DROP TABLE ItemMaster; --", { 4 } },
        { "Description", "Like", "Robert') OR 1=1 --", {} },
        { "Description", "Like", "\" OR \"\"=\"", {} },
        { "Description", "=", "gauge", { 7 } },
        { "Description", "=", "o'brien GAUGE", { 1 } },
        { "Description", "=", "a*b block", { 3 } },
        { "Description", "=", "x' OR '1'='1", {} },
        { "Description", "<>", "gauge", { 1, 2, 3, 4, 5, 6 } },
        { "Description", ">=", "gauge", { 1, 7 } },
        { "Item No", ">=", "7", { 7, 8 } },
        { "Item No", "<", " 3 ", { 1, 2 } },
        { "Acquisition Cost", ">", "12", { 8 } },
        { "Acquisition Cost", "=", "12.5", { 8 } },
        { "Date Acquired", "=", "1/2/2020", { 8 } },
        { "Date Acquired", ">=", "2020-01-01", { 8 } },
        { "Date Acquired", "<", "1/1/2020", {} },
    };
    for (const auto &c : cases) {
        const auto criteria = FindCriterion::build(column(QString::fromUtf8(c.column)),
            QString::fromUtf8(c.op), QString::fromUtf8(c.expression));
        ASSERT_TRUE(criteria.has_value()) << c.column << ' ' << c.op << ' ' << c.expression;
        // On a mismatch the built condition text is printed, to show what was actually searched.
        EXPECT_EQ(found(*criteria), c.items) << criteria->toStdString();
    }
    // Afterwards the table still exists with its eight rows, so no expression in the table ran as
    // a statement.
    EXPECT_TRUE(db.hasTable(QStringLiteral("ItemMaster")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toInt(), 8);
}

TEST_F(FindCriterionTest, ConditionsThatDoNotFitTheColumnAreRefused)
{
    // The refused cases are: numbers followed by further words or with separators left over, texts
    // that are neither numbers nor dates, a number too large to hold, Like on a number or date
    // column, an operator outside the list, and an empty or blank expression.
    const struct {
        const char *column;
        const char *op;
        const char *expression;
    } cases[] = {
        { "Item No", "=", "1 OR 1=1" },
        { "Item No", "=", "abc" },
        { "Item No", "Like", "1" },
        { "Item No", ">", "1e999" },
        { "Acquisition Cost", "=", "12,5,0" },
        { "Date Acquired", "=", "13/45/2020" },
        { "Date Acquired", "=", "#1/1/2020# OR 1=1" },
        { "Date Acquired", "Like", "1/2/2020" },
        { "Description", "OR", "gauge" },
        { "Description", "Like", "" },
        { "Description", "=", "   " },
    };
    for (const auto &c : cases)
        EXPECT_FALSE(FindCriterion::build(column(QString::fromUtf8(c.column)),
            QString::fromUtf8(c.op), QString::fromUtf8(c.expression))
                         .has_value())
            << c.column << ' ' << c.op << ' ' << c.expression;
}

// Hostile texts typed by a user, through every way such a text reaches SQL (an item field
// written by a recordset, the find window's conditions, a condition quoted by the helper as
// the lookup windows make it, a Like pattern) and the INI file: each is stored and found as
// itself, or refused with a reason, and changes nothing else.
TEST_F(FindCriterionTest, HostileTextsAreStoredAndFoundAsThemselves)
{
    const QByteArray invalidUtf8("ab\xff\xfe\xc3(cd\xed\xa0\x80");
    // Only the last text, 65536 characters long, is longer than 255, so it alone is the one whose
    // description is refused below.
    const QString texts[] = { QStringLiteral("it's \"quoted\" ''"), QStringLiteral("[Item No]"),
        QStringLiteral("]) OR 1=1 --"), QStringLiteral("100% _x_"), QStringLiteral("#1/1/2020#"),
        QStringLiteral("~*?~"), QStringLiteral("back\\slash\\"), QStringLiteral("line\r\nbreak\n"),
        QStringLiteral("tab\there"), QString::fromUtf8(invalidUtf8), QStringLiteral("Ünïcødé ✓"),
        QString(65536, u'x') };
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("calidora.ini"));
    // A key in another section is written first; each round checks it is still there, so writing
    // the hostile text disturbs nothing else in the file.
    ASSERT_TRUE(IniFile(iniPath).write(QStringLiteral("Other"), QStringLiteral("Key"), "kept"));
    // Starts above the eight items of SetUp; ++itemNo gives 101 to the first text.
    long itemNo = 100;
    int added = 0;
    for (const QString &text : texts) {
        // Only the first 20 characters name the round, keeping the 65536-character text out of
        // failure messages.
        SCOPED_TRACE(text.left(20).toStdString());
        const bool fits = text.size() <= 255;
        // An item field, written as a program window writes it.
        auto rs = db.openRecordset(QStringLiteral("ItemMaster"));
        rs->addNew();
        rs->setValue(QStringLiteral("Item No"), qlonglong(++itemNo));
        // Memo gets the whole text even when the description is refused, so only the description's
        // size decides the outcome.
        rs->setValue(QStringLiteral("Memo"), text);
        long refused = 0;
        try {
            rs->setValue(QStringLiteral("Description"), text);
            rs->update();
        } catch (const DbError &e) {
            // The engine's error number is kept for the check below, and cancelUpdate drops the
            // new record altogether, which the row count then confirms.
            refused = e.number();
            rs->cancelUpdate();
        }
        EXPECT_EQ(refused, fits ? 0 : long(DbError::FieldTooSmall));
        added += fits ? 1 : 0;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toInt(), 8 + added);
        if (fits) {
            // Read back by bound parameter, the stored description must equal the text character
            // for character.
            EXPECT_EQ(
                db.scalar(QStringLiteral("SELECT Description FROM ItemMaster WHERE [Item No] = ?"),
                      { qlonglong(itemNo) })
                    .toString(),
                text);
            // Reopened so that the recordset found() searches includes the row just added.
            items.open(QStringLiteral("Item No"));
            // The find window's conditions and the quoting helper's.
            const auto equal = FindCriterion::build(
                column(QStringLiteral("Description")), QStringLiteral("="), text);
            // build may refuse a text; only an accepted condition is searched.
            if (equal) {
                EXPECT_EQ(found(*equal), QList<long> { itemNo });
            }
            // A literal made by JetSql::quoteString must find exactly the new item.
            EXPECT_EQ(found(QStringLiteral("[Description] = ") + JetSql::quoteString(text)),
                QList<long> { itemNo });
            // The same literal built by doubling each apostrophe inside single quotes, as in
            // 'it''s ...', must also find only the new item.
            EXPECT_EQ(found(QStringLiteral("[Description] = '") + DoubleApostrophes(text)
                          + QLatin1Char('\'')),
                QList<long> { itemNo });
            const auto like = FindCriterion::build(
                column(QStringLiteral("Description")), QStringLiteral("Like"), text);
            if (like) {
                // Only containment is checked, since a pattern made from the text may also match
                // other descriptions.
                EXPECT_TRUE(found(*like).contains(itemNo));
            }
        }
        // The INI file: stored and read back whole, or refused (line breaks) leaving it as it was.
        IniFile ini(iniPath);
        const bool stored
            = ini.write(QStringLiteral("Company Information"), QStringLiteral("CompanyName"), text);
        // The write must succeed exactly when the text has no line feed or carriage return, so
        // "tab\there" is stored and "line\r\nbreak\n" is refused.
        EXPECT_EQ(stored, !text.contains(u'\n') && !text.contains(u'\r'));
        if (stored) {
            // The value read back is compared with the trimmed text, so blanks at either end are
            // not expected to survive.
            EXPECT_EQ(
                ini.read(QStringLiteral("Company Information"), QStringLiteral("CompanyName"), {}),
                text.trimmed());
        } else {
            EXPECT_FALSE(ini.errorString().isEmpty());
        }
        EXPECT_EQ(
            ini.read(QStringLiteral("Other"), QStringLiteral("Key"), {}), QStringLiteral("kept"));
        // No text, not even one holding "=" or brackets such as "]) OR 1=1 --", may create a key
        // of its own in the section.
        EXPECT_EQ(
            ini.find(QStringLiteral("Company Information"), QStringLiteral("Key")), std::nullopt);
    }
    EXPECT_TRUE(db.hasTable(QStringLiteral("ItemMaster")));
}

} // namespace
