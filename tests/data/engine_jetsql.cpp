// The Jet SQL translation: token by token, and every statement and search criterion the
// program writes, run against the real schema.
#include "Clock.h"
#include "EngineFixture.h"
#include "JetSql.h"
#include "Recordset.h"
#include "Schema.h"

TEST(JetSqlTranslate, TranslatesTokenByToken)
{
    // Clock is pinned so that Date() and Now() translate to fixed literals, '2026-12-13' and
    // '2026-12-13 09:30:05'. EXPECT_EQ does not return on failure, so Clock::reset below is still
    // reached and later tests see the real clock.
    Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)));
    // The comparison is exact text, so words the translator leaves alone, such as Not, And and Or,
    // keep their spelling and spacing. Bracketed names become double-quoted identifiers, with any
    // inner quote doubled. #m/d/y# dates become ISO text literals, and a PM hour gains 12, so
    // 1:05:00 PM gives 13:05:00. In Like patterns * becomes %, ? becomes _, and a literal % or _
    // is escaped with a backslash. A parameter pattern can't be rewritten when translating, so it
    // is wrapped in jet_like_pattern(?).
    const struct {
        const char *jet;
        const char *sqlite;
    } cases[] = {
        { "SELECT * FROM [Item Links];", "SELECT * FROM \"Item Links\"" },
        { "[Date Due] = #3/5/2006#", "\"Date Due\" = '2006-03-05'" },
        { "[Time Stamp] < #12/31/2024 1:05:00 PM#", "\"Time Stamp\" < '2024-12-31 13:05:00'" },
        { "x = #2006-03-05#", "x = '2006-03-05'" },
        { "Name Like 'a*b?c'", "Name LIKE 'a%b_c' ESCAPE '\\'" },
        { "Name Like \"100%_done\"", "Name LIKE '100\\%\\_done' ESCAPE '\\'" },
        { "Name Not Like '[*]x[a-c]'", "Name Not LIKE '*x_' ESCAPE '\\'" },
        { "Name Like ?", "Name LIKE jet_like_pattern(?) ESCAPE '\\'" },
        { "IsNull([Date Done])", "((\"Date Done\") IS NULL)" },
        { "Not IsNull(IsNull(a))", "Not ((((a) IS NULL)) IS NULL)" },
        { "Flag = True Or Flag = False", "Flag = 1 Or Flag = 0" },
        { "a & \"it's\" & b", "a || 'it''s' || b" },
        { "'O''Brien'", "'O''Brien'" },
        { "Custodian = Null", "Custodian IS NULL" },
        { "Custodian <> Null", "Custodian IS NOT NULL" },
        // An assignment of Null stays one; the conditions around it still compare.
        { "UPDATE t SET a = Null, b = Null WHERE c = Null",
            "UPDATE t SET a = Null, b = Null WHERE c IS NULL" },
        { "UPDATE t SET a = (SELECT x FROM u WHERE y = Null), b = Null",
            "UPDATE t SET a = (SELECT x FROM u WHERE y IS NULL), b = Null" },
        { "SELECT a FROM t INNER JOIN u ON t.k = Null HAVING Max(b) <> Null",
            "SELECT a FROM t INNER JOIN u ON t.k IS NULL HAVING Max(b) IS NOT NULL" },
        { "ItemMaster!Status", "ItemMaster.Status" },
        { "x Mod 2", "x % 2" },
        { "[Date Due] <= Date() And Stamp < Now()",
            "\"Date Due\" <= '2026-12-13' And Stamp < '2026-12-13 09:30:05'" },
        { "UCase(a) & LCase(b) & Len(c)", "upper(a) || lower(b) || length(c)" },
        { "SELECT DISTINCTROW a FROM t", "SELECT DISTINCT a FROM t" },
        { "x BETWEEN 1 AND 2.5e3", "x BETWEEN 1 AND 2.5e3" },
        { "t.[a \"b\"]", "t.\"a \"\"b\"\"\"" },
    };
    // Streaming c.jet names the failing case, and every case still runs after one fails.
    for (const auto &c : cases)
        EXPECT_EQ(JetSql::translate(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite))
            << c.jet;
    Clock::reset();
}

// Each text is broken in its own way: an unclosed bracket, an unclosed quote of either kind, an
// impossible or unclosed date, unbalanced parentheses both ways, an unclosed call, Like with no
// pattern, an unknown operator, and Now given an argument.
TEST(JetSqlTranslate, MalformedTextGivesAnErrorNeverACrash)
{
    const char *bad[] = { "[Item No", "'open", "\"open", "#13/45/2020#", "#1/1/2020", "a = (b",
        "a = b)", "IsNull(a", "Date(", "x Like", "x ~ y", "Now(1)" };
    for (const char *text : bad) {
        // number starts at 0, so a text that translates without throwing fails the expectation
        // instead of passing. A different exception type is not caught, so the test fails on it
        // too.
        long number = 0;
        try {
            JetSql::translate(QString::fromUtf8(text));
        } catch (const DbError &e) {
            number = e.number();
        }
        EXPECT_EQ(number, DbError::QuerySyntax) << text;
    }
}

// Texts nested far deeper than any query the program writes: refused with 3075 and a reason,
// while nesting up to the limit still translates.
TEST(JetSqlTranslate, DeepNestingIsRefusedNotACrash)
{
    // Builds levels copies of open, then inner, then levels copies of close; ("(", "1", ")", 3)
    // gives "(((1)))".
    const auto nested
        = [](const QString &open, const QString &inner, const QString &close, int levels) {
              return open.repeated(levels) + inner + close.repeated(levels);
          };
    // The four texts nest by different routes: bare parentheses, IsNull calls, a chain of Like
    // operators, and a Like whose pattern is deeply parenthesised. All of them go far past the
    // limit.
    const int deep = 200000;
    const QString texts[] = {
        nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), deep),
        nested(QStringLiteral("IsNull("), QStringLiteral("a"), QStringLiteral(")"), 5000),
        QStringLiteral("x") + QStringLiteral(" Like").repeated(deep) + QStringLiteral(" 'a'"),
        QStringLiteral("x Like ")
            + nested(QStringLiteral("("), QStringLiteral("y"), QStringLiteral(")"), deep),
    };
    for (const QString &text : texts) {
        QString description;
        long number = 0;
        // The description is checked as well as the number, so each text must be refused by the
        // depth check and not by some other syntax error.
        try {
            JetSql::translate(text);
        } catch (const DbError &e) {
            number = e.number();
            description = e.description();
        }
        // left(40) keeps the failure message short, since each text runs to hundreds of thousands
        // of characters.
        EXPECT_EQ(number, DbError::QuerySyntax) << text.left(40).toStdString();
        EXPECT_EQ(description, QStringLiteral("The query is nested more than 100 levels deep."));
    }
    // These two cases pin the boundary from below. Exactly MaxDepth parentheses must still
    // translate. IsNull is tried one level under the limit, so the test does not require IsNull
    // nested to MaxDepth itself to pass.
    const int limit = JetSql::MaxDepth;
    EXPECT_NO_THROW(JetSql::translate(
        nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), limit)));
    EXPECT_NO_THROW(JetSql::translate(
        nested(QStringLiteral("IsNull("), QStringLiteral("a"), QStringLiteral(")"), limit - 1)));
}

// isoDate takes the text between the # marks and returns ISO text, or an empty result for text
// that isn't a valid date. Two-digit years split across centuries: 99 gives 1999 and 05 gives
// 2005. February 29 is accepted in 2024 but not in 2023. 12:00 AM is midnight, 00:00:00. A date
// with no time gives only YYYY-MM-DD. ISO input with one-digit parts is zero-padded.
TEST(JetSqlTranslate, DatesOfLiterals)
{
    const struct {
        const char *body;
        const char *iso;
    } cases[] = {
        { "3/5/2006", "2006-03-05" },
        { "12/31/99", "1999-12-31" },
        { "1/2/05", "2005-01-02" },
        { "2/29/2023", "" },
        { "2/29/2024 23:59:59", "2024-02-29 23:59:59" },
        { "1/1/2024 12:00 AM", "2024-01-01 00:00:00" },
        { "2024-1-2", "2024-01-02" },
        { "tomorrow", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(JetSql::isoDate(QString::fromLatin1(c.body)), QString::fromLatin1(c.iso))
            << c.body;
}

class JetSqlProgramTexts : public EngineFixture
{
protected:
    // The base SetUp runs first because Schema::create works on the fixture's db. The first user
    // is given a passwordHash in the argon2id text form.
    void SetUp() override
    {
        EngineFixture::SetUp();
        FirstUser first;
        first.passwordHash = QStringLiteral("$argon2id$placeholder");
        Schema::create(db, first);
    }
};

// Every statement the program writes, with sample values where it puts them in.
TEST_F(JetSqlProgramTexts, EveryStatementRuns)
{
    // Full SQL statements and bare table or stored-query names are mixed here, because
    // openRecordset takes both. One statement has '5'AND with no space, so a closing quote
    // followed directly by a keyword must still split into two tokens. Another compares with
    // double-quoted strings, which must become single-quoted literals.
    const char *statements[] = {
        "SELECT Count([Item No]) AS CountPastDue FROM qryPastDue;",
        "SELECT Count([Item No]) AS CountDue FROM qryPastDue WHERE [Date Due] <= #12/20/2026#;",
        "SELECT History.[Item No], Max(History.[Date Due]) AS [Date Due] FROM ItemMaster INNER "
        "JOIN "
        "History ON ItemMaster.[Item No] = History.[Item No] GROUP BY History.[Item No], "
        "ItemMaster.Status, History.[Date Done] HAVING ((Not (Max(History.[Date Due])) Is Null) "
        "AND "
        "((ItemMaster.Status)='Active') AND ((History.[Date Done]) Is Null));",
        "SELECT * FROM [Audit Trail] WHERE [Table Name] Like 'History' AND [Record ID] = '5'AND "
        "[Action] Like 'Delete';",
        "SELECT * FROM qryDeletions WHERE (([Table Name] Like '*') AND ([Old Value] LIKE '*o''k*' "
        "AND "
        " [New Value] LIKE '*x*') AND ([Time Stamp] BETWEEN #1/1/2024# AND #12/31/2024#) AND "
        "([Record ID] "
        "= '5'));",
        "SELECT * FROM [Audit Trail] WHERE (( [Table Name] LIKE 'ItemMaster' OR  [Table Name] LIKE "
        "'History' ) AND ([Time Stamp] BETWEEN #1/1/2024# AND #12/31/2024#));",
        "SELECT * FROM qryEdits WHERE (([Table Name] Like '*') AND ([Time Stamp] BETWEEN "
        "#1/1/2024# AND #1/2/2024#));",
        "SELECT * FROM qryAdditions WHERE (([Table Name] Like '*') AND ([Time Stamp] BETWEEN "
        "#1/1/2024# AND #1/2/2024#));",
        "SELECT * FROM qryUndeletes WHERE (([Table Name] Like '*') AND ([Time Stamp] BETWEEN "
        "#1/1/2024# AND #1/2/2024#));",
        "SELECT * FROM ItemMaster ORDER BY [Item No];",
        "SELECT * FROM ItemMaster ORDER BY [Model Number];",
        "SELECT * FROM ItemMaster ORDER BY Custodian;",
        "SELECT * FROM ItemMaster WHERE [Part Of] = 5 ORDER BY  [Item No];",
        "SELECT * FROM [Item Links] WHERE [Link Type] Like 'Other' ORDER BY [Item No];",
        "SELECT * FROM ItemMaster WHERE [Custodian] Like 'Smith' ORDER BY [Item No];",
        "SELECT * FROM ItemMaster WHERE [Custodian] = Null ORDER BY [Item No];",
        "SELECT Max([Date Done]) AS MaxDateDone FROM History WHERE [Item No] = 5;",
        "SELECT Max([Date Due]) AS MaxDateDue FROM History WHERE [Item No] = 5 AND IsNull([Date "
        "Done]);",
        "SELECT * FROM [History] WHERE [Item No] = 5 ORDER BY [Date Due] DESC;",
        "SELECT * FROM History WHERE [Item No] = 5 AND [Date Done] Is Null AND [Date Out] Is Null;",
        "SELECT * FROM History WHERE [Item No] = 5 AND [Date Done] Is Null AND [Date Out] Is Not "
        "Null "
        "ORDER BY [Item No] DESC;",
        "SELECT * FROM [Item Links] WHERE [Item No] = 5 ORDER BY [Date Created] DESC;",
        "SELECT [Date], [Holiday] FROM [Holiday] ORDER BY [Date]",
        "SELECT Custodian.Custodian, Count(ItemMaster.[Item No]) AS [Actions Due], "
        "Custodian.EmailAddress FROM (Custodian INNER JOIN ItemMaster ON Custodian.Custodian = "
        "ItemMaster.Custodian) INNER JOIN History ON ItemMaster.[Item No] = History.[Item No] "
        "WHERE "
        "(((History.[Date Due]) < #12/20/2026#)) AND (((ItemMaster.Status)=\"Active\") AND "
        "((ItemMaster.[Item Type]) Not Like \"Cal Not Req\") AND ((History.[Date Done]) Is Null)) "
        "GROUP BY Custodian.Custodian, Custodian.EmailAddress ORDER BY Custodian.Custodian;",
        "SELECT * FROM UserList WHERE UserName = 'Administrator';",
        "SELECT DISTINCT IconFileName FROM qryIcons;",
        "qryItems",
        "qryItemMasterWithDueDates",
        "qryMasterItems",
        "qryItemNumbers",
        "qryStandards",
        "qryMaxItemNo",
        "qryIcons",
        "qryItemInOrOut",
        "qryCustodianNotification",
        "UserList",
        "Holiday",
        "Item Links",
    };
    // Each text is opened both as a dynaset and as a snapshot. ADD_FAILURE records a failure
    // without stopping, so every statement is tried and each failure carries its text and the
    // engine's message.
    for (const char *text : statements) {
        for (auto type : { RecordsetType::Dynaset, RecordsetType::Snapshot }) {
            try {
                auto rs = db.openRecordset(QString::fromUtf8(text), type);
                // fieldCount is read so that each opened recordset is used once before it is
                // dropped.
                rs->fieldCount();
            } catch (const DbError &e) {
                ADD_FAILURE() << text << "\n  " << e.what();
            }
        }
    }
}

// Every search criterion, on the recordset the program searches with it.
TEST_F(JetSqlProgramTexts, EveryCriterionRuns)
{
    // Each criterion is paired with the recordset the program searches. findFirst and findLast
    // both run it, so the criterion is translated and used in both search directions.
    const struct {
        const char *source;
        const char *criteria;
    } cases[] = {
        { "SELECT * FROM ItemMaster ORDER BY [Item No];", "[Item No] = 5" },
        { "SELECT * FROM ItemMaster ORDER BY [Item No];", "[Description] Like '*gauge*'" },
        { "SELECT * FROM ItemMaster ORDER BY [Item No];", "[Model Number] <> '*x*'" },
        { "SELECT * FROM ItemMaster ORDER BY [Item No];", "[Date Acquired] >= #3/5/2006#" },
        { "SELECT * FROM ItemMaster ORDER BY [Item No];", "[Action Interval]>=365" },
        { "SELECT * FROM ItemMaster ORDER BY [Item No];", "[Acquisition Cost]<100.5" },
        { "SELECT * FROM [History] WHERE [Item No] = 5 ORDER BY [Date Due] DESC;",
            "[Date Due] = #6/1/2024#" },
        { "Manufacturer", "[Manufacturer] Like 'Acme'" },
        { "Status", "Status Like 'Active'" },
        { "Metrology Discipline", "[Metrology Discipline] Like 'Dimensional'" },
        { "Custodian", "[Custodian] Like 'Smith'" },
        { "UserList", "UserName Like 'administrator'" },
        { "qryIcons", "[IconFileName] Like 'gauge.ico'" },
        { "qryIcons", "[Keyword] Like 'gauge'" },
        { "qryItemNumbers", "[Item No] = 7" },
        { "qryStandards", "[Item No] = 7" },
    };
    for (const auto &c : cases) {
        for (auto type : { RecordsetType::Dynaset, RecordsetType::Snapshot }) {
            try {
                auto rs = db.openRecordset(QString::fromUtf8(c.source), type);
                rs->findFirst(QString::fromUtf8(c.criteria));
                rs->findLast(QString::fromUtf8(c.criteria));
            } catch (const DbError &e) {
                ADD_FAILURE() << c.source << " / " << c.criteria << "\n  " << e.what();
            }
        }
    }
    // The log-in search ignores case, as the program relies on.
    auto users = db.openRecordset(QStringLiteral("UserList"), RecordsetType::Snapshot);
    // The pattern is all capitals, so a match is found only if Like compares UserName without
    // regard to case.
    users->findFirst(QStringLiteral("UserName Like 'ADMINISTRATOR'"));
    EXPECT_FALSE(users->noMatch());
}

// The installed schema declares its columns so that the fields carry the program's types.
TEST_F(JetSqlProgramTexts, InstalledSchemaFieldsHaveTheirTypes)
{
    auto items = db.openRecordset(QStringLiteral("qryItems"));
    // qryItems has 30 fields. Its fields 1 and 2 are declared text of 255 and 20 characters, as
    // the size checks below confirm.
    EXPECT_EQ(items->fieldCount(), 30);
    const struct {
        const char *source;
        const char *field;
        int type;
    } cases[] = {
        { "ItemMaster", "Item No", dbLong },
        { "ItemMaster", "Description", dbText },
        { "ItemMaster", "Memo", dbMemo },
        { "ItemMaster", "Date Acquired", dbDate },
        { "ItemMaster", "Acquisition Cost", dbCurrency },
        { "ItemMaster", "Time Required", dbDouble },
        { "History", "Date Due", dbDate },
        { "History", "Pass", dbText },
        { "History", "ID", dbLong },
        { "Keyword", "Intrinsic", dbBoolean },
        { "Icon", "IconBlob", dbLongBinary },
        { "Audit Trail", "Time Stamp", dbDate },
    };
    for (const auto &c : cases) {
        auto rs = db.openRecordset(QString::fromLatin1(c.source));
        EXPECT_EQ(rs->field(QString::fromLatin1(c.field)).type(), c.type)
            << c.source << "." << c.field;
    }
    EXPECT_EQ(items->field(1).size(), 255);
    EXPECT_EQ(items->field(2).size(), 20);
    // The History ID column is declared auto-increment, and the field's definition reports it.
    EXPECT_TRUE(db.openRecordset(QStringLiteral("History"))
                    ->field(QStringLiteral("ID"))
                    .def()
                    .autoIncrement);
    // A view over one table reads through it, under the view's own column names; its
    // expression columns take their type from their values.
    db.execute(
        QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (1, 'Caliper')"));
    // This row gives the view's Date Due expression column a value. Its type comes from that
    // value, which is a date because #7/1/2030# translates to '2030-07-01'.
    db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due]) VALUES (1, #7/1/2030#)"));
    auto due = db.openRecordset(QStringLiteral("qryItemMasterWithDueDates"));
    // The view has 32 fields: the 30 checked before, plus Date Due and Item Out at positions 30
    // and 31.
    EXPECT_EQ(due->fieldCount(), 32);
    EXPECT_EQ(due->field(30).name(), QStringLiteral("Date Due"));
    EXPECT_EQ(due->field(31).name(), QStringLiteral("Item Out"));
    EXPECT_EQ(due->value(QStringLiteral("Date Due")), QVariant(QDate(2030, 7, 1)));
    EXPECT_EQ(due->field(QStringLiteral("Date Due")).type(), int(dbDate));
    EXPECT_EQ(due->field(QStringLiteral("Description")).type(), int(dbText));
}

// "SET x = Null" empties the column; "= Null" in the condition still finds the empty rows.
TEST_F(EngineFixture, UpdateSetsNullAndFindsItByNull)
{
    makeSchema();
    // executeNative takes SQLite text as written, with double-quoted names, so these rows are
    // inserted without Jet translation.
    db.executeNative(QStringLiteral("INSERT INTO ItemMaster (\"Item No\", Description, \"User "
                                    "Field 1\") VALUES (1, 'a', 'x'), (2, 'b', 'y')"));
    // The SET target keeps = Null as an assignment, and execute returns the count of rows changed.
    // Only item 1 matches the WHERE clause.
    EXPECT_EQ(db.execute(QStringLiteral("UPDATE ItemMaster SET [User Field 1] = Null WHERE "
                                        "[Item No] = 1")),
        1);
    // Here = Null becomes IS NULL. Only item 1 is now empty, since item 2 still holds 'y', so
    // exactly one row changes.
    EXPECT_EQ(db.execute(QStringLiteral("UPDATE ItemMaster SET Description = 'empty' WHERE "
                                        "[User Field 1] = Null")),
        1);
    auto rs
        = db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE Description = 'empty'"),
            RecordsetType::Snapshot);
    EXPECT_FALSE(rs->eof());
    EXPECT_TRUE(rs->value(QStringLiteral("User Field 1")).isNull());
}
