// The formula language: every formula text the program writes, the operators and functions,
// null handling, and the errors with their positions.
#include "QtPrinters.h"

#include "Formula.h"
#include "FormulaError.h"
#include "ReportError.h"
#include "ReportRunner.h"
#include "RowConditions.h"
#include "WildcardMatch.h"

#include <QHash>
#include <gtest/gtest.h>

namespace
{

// A row of named fields and formula fields, as a report would give them.
class TestScope : public FormulaScope
{
public:
    // fields and values are parallel lists: the slot a field is bound to is its index in fields,
    // and field(slot) reads values at that same index, so entries must always be added to both
    // together.
    QList<FieldName> fields;
    QVector<FormulaValue> values;
    // Maps a formula-field name, as written after '{@', to its formula text; the lookup is exact,
    // and the text is parsed again each time it is referenced.
    QHash<QString, QString> formulas;

    FormulaValue field(int slot) const override { return values.at(slot); }
    // Resolves a {@name} reference by parsing, binding and evaluating the stored text in this same
    // scope, so a formula field can use fields and further formula fields; an unknown name throws
    // at the position of the reference.
    FormulaValue formula(const QString &name, int position) const override
    {
        if (!formulas.contains(name))
            throw FormulaError(QStringLiteral("unknown formula"), position);
        Formula f = Formula::parse(formulas.value(name));
        // indexOf gives -1 for a name the row lacks; the FormulaBinding test shows bind refuses -1
        // as an unknown field.
        f.bind([this](const FieldName &n) { return int(fields.indexOf(n)); });
        return f.evaluate(*this);
    }

    // Runs a formula text directly through the same parse, bind and evaluate path; FormulaError
    // from any of the three steps reaches the caller.
    FormulaValue eval(const QString &text) const
    {
        Formula f = Formula::parse(text);
        f.bind([this](const FieldName &n) { return int(fields.indexOf(n)); });
        return f.evaluate(*this);
    }
};

// A history row of an active item: due 10 March 2026, not done, out on 1 March.
TestScope historyRow()
{
    // The order of the add calls fixes each field's slot, e.g. Item No is slot 0 and Date Done
    // slot 5.
    TestScope s;
    const auto add = [&s](const char *table, const char *field, FormulaValue v) {
        s.fields.append(FieldName { QString::fromLatin1(table), QString::fromLatin1(field) });
        s.values.append(v);
    };
    add("ItemMaster", "Item No", FormulaValue::fromNumber(42));
    add("ItemMaster", "Status", FormulaValue::fromString("Active"));
    add("ItemMaster", "Item Type", FormulaValue::fromString("Gauge"));
    add("ItemMaster", "Custodian", FormulaValue::fromString("O'Brien"));
    add("History", "Date Due", FormulaValue::fromDate(QDate(2026, 3, 10)));
    // A default FormulaValue acts as null here, which is why IsNull on Date Done and Date Back is
    // true and comparing Date Done gives "null:".
    add("History", "Date Done", FormulaValue());
    add("History", "Date Out", FormulaValue::fromDate(QDate(2026, 3, 1)));
    add("History", "Date Back", FormulaValue());
    add("Contract Agency", "Contract Agency", FormulaValue::fromString("Acme Labs"));
    add("UserList", "UserName", FormulaValue::fromString("admin"));
    // A date-time at midnight, so comparing it with Date(2026, 3, 15) counts as equal in the
    // language cases.
    add("qryCustodianNotification", "Date Due",
        FormulaValue::fromDateTime(QDateTime(QDate(2026, 3, 15), QTime(0, 0))));
    add("qryCustodianNotification", "Custodian", FormulaValue::fromString("O'Brien"));
    // Inside a single-quoted string a doubled quote stands for one, so {@ReportTitle} evaluates to
    // Items of O'Brien.
    s.formulas.insert("ReportTitle", "'Items of O''Brien'");
    return s;
}

// Puts a value in the "type:text" form the tables use, e.g. number 7 gives "number:7" and null
// gives "null:" with empty text.
QString show(const FormulaValue &v)
{
    return FormulaValue::typeName(v.type()) + QLatin1Char(':') + v.displayText();
}

struct Case {
    const char *formula;
    const char *expected; // type:text
};

// Selection formulas and formula-field texts exactly as the program writes them.
const Case programFormulas[] = {
    { "{History.Date Due} <=  Date(2026, 3, 15)  AND IsNull({History.Date Done}) AND "
      "{ItemMaster.Status} = 'Active'",
        "Boolean:True" },
    { "{History.Date Due} <=  Date(2026, 3, 15)  AND IsNull({History.Date Done}) AND "
      "{ItemMaster.Status} = 'Active'"
      " AND {History.Date Due} >  Date(2026, 3, 12) ",
        "Boolean:False" },
    { "{History.Date Due} <=  Date(2026, 3, 15)  AND IsNull({History.Date Done}) AND "
      "{ItemMaster.Status} = 'Active'"
      " AND {ItemMaster.Item Type} = 'Gauge'",
        "Boolean:True" },
    { "{History.Date Due} <=  Date(2026, 3, 15)  AND IsNull({History.Date Done}) AND "
      "{ItemMaster.Status} = 'Active'"
      " AND {ItemMaster.Item Type} <> '*'",
        "Boolean:True" },
    { "{ItemMaster.Item No} > 0", "Boolean:True" },
    { "{ItemMaster.Item No} = 42", "Boolean:True" },
    { "{Contract Agency.Contract Agency} Like '*' ", "Boolean:True" },
    { "{ItemMaster.Status} = 'Active' AND {History.Date Done} in  Date(1901, 1, 1)  to  Date(2026, "
      "3, 15)"
      "  AND Not IsNull({History.Date Due})",
        "null:" },
    { "IsNull({History.Date Out}) = False AND IsNull({History.Date Done}) = True AND "
      "IsNull({History.Date Back}) = True",
        "Boolean:True" },
    { "{History.Date Due} >= Date(2026, 3, 1) AND {History.Date Due} <=  Date(2026, 3, 31) AND "
      "IsNull({History.Date Done}) "
      "AND {ItemMaster.Status} = 'Active'",
        "Boolean:True" },
    { "Length({UserList.UserName}) > 0", "Boolean:True" },
    { "{qryCustodianNotification.Date Due} <=  Date(2026, 3, 15)  AND "
      "{qryCustodianNotification.Custodian} Like 'O''Brien'",
        "Boolean:True" },
    { "'Items Due in the Next 10 Days'", "string:Items Due in the Next 10 Days" },
    { "'Not Including Those That Are Past Due'", "string:Not Including Those That Are Past Due" },
    { "{ItemMaster.Custodian}", "string:O'Brien" },
    { " Date(2026, 3, 15) ", "date:3/15/2026" },
    { "-14", "number:-14" },
    { "'Date Due: 3/10/2026'", "string:Date Due: 3/10/2026" },
    { "'first line'+Chr(13)+'second line'", "string:first line\rsecond line" },
    { "'True'", "string:True" },
    { "{@ReportTitle}", "string:Items of O'Brien" },
};

// Worked examples: 7 / 2 - 1 is 3.5 - 1 = 2.5; Date(2026, 2, 27) + 3 passes 28 February into 2
// March as 2026 is not a leap year; a date minus a date gives the day count 14; string comparison
// ignores case; false AND null and true OR null still decide, while a bare comparison with null
// stays null.
const Case languageCases[] = {
    { "\"double \"\"quoted\"\"\"", "string:double \"quoted\"" },
    { "1 + 2 * 3", "number:7" },
    { "(1 + 2) * 3", "number:9" },
    { "7 / 2 - 1", "number:2.5" },
    { "'a' + 'b'", "string:ab" },
    { "Date(2026, 2, 27) + 3", "date:3/2/2026" },
    { "Date(2026, 3, 15) - Date(2026, 3, 1)", "number:14" },
    { "5 in 1 to 5", "Boolean:True" },
    { "6 in 1 to 5", "Boolean:False" },
    { "{History.Date Due} in Date(2026, 3, 10) to Date(2026, 3, 10)", "Boolean:True" },
    { "'abc' < 'ABD'", "Boolean:True" },
    { "'ABC' = 'abc'", "Boolean:True" },
    { "'Gauge block' like 'g?uge*'", "Boolean:True" },
    { "'Gauge' LIKE 'G*x'", "Boolean:False" },
    { "not true or false", "Boolean:False" },
    { "NOT (true AND false)", "Boolean:True" },
    { "false and {History.Date Done} = Date(2026, 1, 1)", "Boolean:False" },
    { "true or {History.Date Done} = Date(2026, 1, 1)", "Boolean:True" },
    { "{History.Date Done} = Date(2026, 1, 1)", "null:" },
    { "IsNull({History.Date Done} + 1)", "Boolean:True" },
    { "Length('')", "number:0" },
    { "ToText(42) + ' items'", "string:42 items" },
    { "UpperCase(Trim('  x '))", "string:X" },
    { "{qryCustodianNotification.Date Due} = Date(2026, 3, 15)", "Boolean:True" },
    { "", "null:" },
};

} // namespace

// One value-parameterized fixture shared by both tables below; each Case becomes its own test
// instance.
class FormulaTableTest : public ::testing::TestWithParam<Case>
{
};

// Every case gets a fresh row, so no case can leave state behind for the next; the formula text is
// printed with a failure to name the case.
TEST_P(FormulaTableTest, EvaluatesToTheExpectedValue)
{
    const TestScope scope = historyRow();
    const QString formula = QString::fromUtf8(GetParam().formula);
    EXPECT_EQ(show(scope.eval(formula)), QString::fromUtf8(GetParam().expected))
        << formula.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WrittenByTheProgram, FormulaTableTest, ::testing::ValuesIn(programFormulas));
INSTANTIATE_TEST_SUITE_P(Language, FormulaTableTest, ::testing::ValuesIn(languageCases));

// position is the 0-based character offset in the text: "1 +" fails at 3, its length, and
// "Date(2026, 3)" at 12, the ')' where a third argument's comma was expected.
struct ErrorCase {
    const char *formula;
    const char *message;
    int position;
};

const ErrorCase errorCases[] = {
    { "{ItemMaster.Status = 'Active'", "The field name is not closed with '}'.", 0 },
    { "{Status} = 1", "A field name of the form {Table.Field} is expected.", 0 },
    { "'open", "The string is missing its closing quote.", 0 },
    { "1 +", "The formula ends where a value is expected.", 3 },
    { "(1 + 2", "The ')' is missing.", 6 },
    { "Foo(1)", "The name 'Foo' is not known.", 0 },
    { "Date(2026, 3)", "Date takes 3 arguments: a ',' is expected here.", 12 },
    { "1 2", "The remaining text does not appear to be part of the formula.", 2 },
    { "5 in 1 2", "The keyword 'to' is expected here.", 7 },
    { "1 # 2", "The character '#' is not understood here.", 2 },
    { "{@}", "A formula name is expected after '{@'.", 0 },
};

class FormulaErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

// Only parse is called, so these are errors found while reading the text, before any field is
// bound.
TEST_P(FormulaErrorTest, ReportsWhatAndWhere)
{
    try {
        Formula::parse(QString::fromUtf8(GetParam().formula));
        // Reached only when parse accepted a text that should fail; FAIL ends the test there.
        FAIL() << "parsed: " << GetParam().formula;
    } catch (const FormulaError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
        EXPECT_EQ(e.position(), GetParam().position);
    }
}

INSTANTIATE_TEST_SUITE_P(Syntax, FormulaErrorTest, ::testing::ValuesIn(errorCases));

// These texts parse; the errors come while binding or evaluating, and the position points at the
// operator or argument concerned, e.g. 21 is the '=' after the 20-character field name and 2 the
// '/' in "1 / 0".
TEST(FormulaEvaluationErrors, NameTheProblemAndItsPosition)
{
    const TestScope scope = historyRow();
    const struct {
        const char *formula;
        const char *message;
        int position;
    } cases[] = {
        { "{ItemMaster.Item No} = 'x'", "A number cannot be compared with a string.", 21 },
        { "1 AND true", "A Boolean is required here.", 0 },
        { "Length(5)", "A string is required here.", 7 },
        { "Date(2026, 2, 30)", "This is not a valid date.", 0 },
        // Found by fuzzing: parts far beyond an int once made the conversion undefined.
        { "Date(20999999999999999999926, 12, 31)", "This is not a valid date.", 0 },
        { "Date(2026, -4294967297, 1)", "This is not a valid date.", 0 },
        { "1 / 0", "Division by zero.", 2 },
        { "'a' - 1", "'-' cannot join a string and a number.", 4 },
    };
    // ADD_FAILURE rather than FAIL, so one case that wrongly evaluates does not stop the remaining
    // cases from running.
    for (const auto &c : cases) {
        try {
            scope.eval(QString::fromUtf8(c.formula));
            ADD_FAILURE() << "evaluated: " << c.formula;
        } catch (const FormulaError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.formula;
            EXPECT_EQ(e.position(), c.position) << c.formula;
        }
    }
}

// Formulas from report files may be hostile: deep nesting is refused with a clear error
// (rather than exhausting the stack while reading, evaluating or freeing the tree), while
// nesting up to the limit still reads and evaluates.
TEST(FormulaDepth, DeepFormulasAreRefusedWithAReason)
{
    // Builds open repeated levels times, then inner, then close repeated levels times, e.g.
    // nested("(", "7", ")", 2) is "((7))".
    const auto nested = [](const char *open, const char *inner, const char *close, int levels) {
        return QString::fromLatin1(open).repeated(levels) + QString::fromLatin1(inner)
            + QString::fromLatin1(close).repeated(levels);
    };
    // Each text exceeds the limit of 128: long chains of one binary operator, deep brackets, unary
    // operators and calls, and also 100 levels of Length(Trim( giving 200 nested calls, and 200
    // levels of (1+.
    const QString texts[] = {
        QStringLiteral("1") + QStringLiteral("+1").repeated(400000),
        QStringLiteral("2") + QStringLiteral("*2").repeated(400000),
        QStringLiteral("True") + QStringLiteral(" AND True").repeated(200000),
        nested("(", "1", ")", 200000),
        nested("-", "1", "", 200000),
        nested("Not ", "True", "", 200000),
        nested("Trim(", "'a'", ")", 200000),
        nested("Length(Trim(", "'a'", "))", 100),
        nested("(1+", "1", ")", 200),
    };
    for (const QString &text : texts) {
        // Stays empty when parse accepts the text, so a missing refusal fails the comparison
        // rather than passing.
        QString message;
        try {
            Formula::parse(text);
        } catch (const FormulaError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QStringLiteral("The formula is nested more than 128 levels deep."))
            << text.left(40).toStdString();
    }
    // A scope with no fields is enough, as these texts use none; they sit at the limit and must
    // still evaluate: 1 plus 126 times +1 gives 127, 127 brackets around 7 give 7, and 126 minus
    // signs, an even count, give 7.
    const TestScope scope;
    EXPECT_EQ(scope.eval(QStringLiteral("1") + QStringLiteral("+1").repeated(126)).toNumber(), 127);
    EXPECT_EQ(scope.eval(nested("(", "7", ")", 127)).toNumber(), 7);
    EXPECT_EQ(scope.eval(nested("-", "7", "", 126)).toNumber(), 7);
}

// Formula fields that use one another in a long chain are refused when the report is
// prepared; a chain within the limit is accepted.
TEST(FormulaDepth, LongChainsOfFormulaFieldsAreRefused)
{
    // chain(n) makes f0 = {@f1} + 1 through f(n-1) = {@fn} + 1 and ends with fn = 1, so chain(31)
    // has 32 formula fields and chain(50000) far more.
    const auto chain = [](int length) {
        ReportDefinition report;
        for (int i = 0; i < length; ++i)
            report.formulas.append(FormulaField { QStringLiteral("f%1").arg(i),
                QStringLiteral("{@f%1} + 1").arg(i + 1) });
        report.formulas.append(FormulaField { QStringLiteral("f%1").arg(length), "1" });
        return report;
    };
    // Building the ReportRunner with the selection formula {@f0} > 0 is where a too-deep chain is
    // refused, as a ReportError rather than a FormulaError.
    QString message;
    try {
        ReportRunner(chain(50000), QStringLiteral("{@f0} > 0"));
    } catch (const ReportError &e) {
        message = e.text();
    }
    EXPECT_EQ(message,
        QStringLiteral("The formula {@f32} uses formula fields more than 32 levels deep."));
    EXPECT_NO_THROW(ReportRunner(chain(31), QStringLiteral("{@f0} > 0")));
}

TEST(FormulaBinding, AnUnknownFieldIsNotKnown)
{
    // Parsing does not check field names; only bind learns that the field is absent.
    Formula f = Formula::parse("{ItemMaster.Colour} = 'Red'");
    try {
        // Every name maps to -1, so the first field fails, reported at position 0, the start of
        // its brace.
        f.bind([](const FieldName &) { return -1; });
        FAIL();
    } catch (const FormulaError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("This field name is not known."));
        EXPECT_EQ(e.position(), 0);
    }
}

// {History.Date Due} occurs twice and is listed once; {@ToDate} and {@todate} also collapse to one
// entry, keeping the first spelling.
TEST(FormulaReferences, ListsFieldsAndFormulasOnce)
{
    const Formula f = Formula::parse(
        "{History.Date Due} <= {@ToDate} AND IsNull({History.Date Due}) OR {@todate} = 1");
    ASSERT_EQ(f.fields().size(), 1);
    EXPECT_EQ(f.fields().first().text(), QStringLiteral("{History.Date Due}"));
    EXPECT_EQ(f.formulaRefs(), QStringList { QStringLiteral("ToDate") });
    // fromText splits at the dot into table and field, and gives no value for a {@...} formula
    // reference.
    EXPECT_EQ(FieldName::fromText("{Contract Agency.Agency Name}")->table,
        QStringLiteral("Contract Agency"));
    EXPECT_FALSE(FieldName::fromText("{@Name}").has_value());
}

// Matching covers the whole text and ignores case; '*' also matches nothing, '?' matches one
// character, and '%' and '_' are only literal characters, e.g. "abcabd" fits "*ab?" with '*'
// taking "abc".
TEST(Wildcards, StarAndQuestionMarkOnly)
{
    EXPECT_TRUE(wildcardMatch(u"Smith", u"smith"));
    EXPECT_TRUE(wildcardMatch(u"", u"*"));
    EXPECT_TRUE(wildcardMatch(u"abcabd", u"*ab?"));
    EXPECT_FALSE(wildcardMatch(u"a%c", u"a_c"));
    EXPECT_TRUE(wildcardMatch(u"a%c", u"a%c"));
    EXPECT_FALSE(wildcardMatch(u"Smithers", u"Smith"));
}

// Only conjuncts of the outermost AND that test null or compare a field with a constant become
// conditions; the expected list shows that the comparison of Status with 'Active' and the
// bracketed OR group yield none.
TEST(RowConditions, TakesTheNullTestsAndConstantComparisonsOfTheTopLevelAnd)
{
    const QList<RowCondition> conditions = RowConditions::of(
        Formula::parse("{History.Date Due} <=  Date(2026, 3, 15)  AND IsNull({History.Date Done}) "
                       "AND {ItemMaster.Status} = 'Active' "
                       "AND 0 < {ItemMaster.Item No} AND Not IsNull({History.Date Out}) AND "
                       "IsNull({History.Date Back}) = False "
                       "AND ({ItemMaster.Item No} = 1 OR {ItemMaster.Item No} = 2)"));
    // Each condition becomes "field op value" with the operator as its enum number; a condition
    // without a value leaves a trailing space.
    QStringList seen;
    for (const RowCondition &c : conditions)
        seen.append(
            QStringLiteral("%1 %2 %3").arg(c.field.text()).arg(int(c.op)).arg(c.value.toString()));
    // 0 < {ItemMaster.Item No} is recorded under the field, and Not IsNull and IsNull(...) = False
    // give the same operator value.
    EXPECT_EQ(seen,
        (QStringList { "{History.Date Due} 3 2026-03-15", "{History.Date Done} 0 ",
            "{ItemMaster.Item No} 4 0", "{History.Date Out} 1 ", "{History.Date Back} 1 " }));
}
