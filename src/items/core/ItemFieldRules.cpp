/*
 * Derives the rules of each ItemMaster column once from the schema table layout, caches them in
 * function-local statics, and answers every ordinal query from that cache. check tests a typed
 * value in a fixed order: length, then emptiness against the required lookups, then by kind. Whole
 * numbers are further checked for range and, for the two reference columns, against the database.
 * storedValue converts the same text into the value to write and falls back to the raw text. Every
 * refusal carries a message id, its text and a style with MsgNoLog added.
 */
#include "ItemFieldRules.h"

#include "Database.h"
#include "DueRule.h"
#include "Helpers.h"
#include "Messages.h"
#include "SchemaTables.h"
#include "cApp.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace
{

const QString kItemMaster = QStringLiteral("ItemMaster");
const QString kPartOf = QStringLiteral("Part Of");
const QString kUsesStandard = QStringLiteral("Uses Standard");
const QString kInterval = QStringLiteral("Action Interval");

// One column of ItemMaster as the rules see it.
struct ColumnRule {
    QString name;
    ItemFieldRules::Kind kind = ItemFieldRules::Kind::Text;
    // Set only for a "TEXT(n)" type; 0 for every other column.
    int limit = 0;
    // Empty when no served lookup table has the column's name.
    QString lookup;
};

// "TEXT(50)" keeps Kind::Text with limit 50. A type matching none of the patterns also stays Text,
// but with limit 0, so it has no length check.
ColumnRule ruleOf(const QString &name, const QString &type)
{
    using Kind = ItemFieldRules::Kind;
    ColumnRule rule;
    rule.name = name;
    static const QRegularExpression text(QStringLiteral("^TEXT\\((\\d+)\\)$"));
    if (const auto m = text.match(type); m.hasMatch())
        rule.limit = m.captured(1).toInt();
    else if (type == QLatin1String("LONG"))
        rule.kind = Kind::WholeNumber;
    else if (type == QLatin1String("DATE"))
        rule.kind = Kind::Date;
    else if (type == QLatin1String("CURRENCY"))
        rule.kind = Kind::Currency;
    else if (type == QLatin1String("DOUBLE"))
        rule.kind = Kind::Decimal;
    else if (type == QLatin1String("LONGTEXT"))
        rule.kind = Kind::Memo;
    // A lookup matches when its table name equals the column name, ignoring case. Only served
    // lookups count, and if several match, the last one wins.
    for (const auto &lookup : SchemaTables::lookups()) {
        if (lookup.served && lookup.table.compare(name, Qt::CaseInsensitive) == 0)
            rule.lookup = lookup.table;
    }
    return rule;
}

const QList<ColumnRule> &columns()
{
    // Built on the first call and kept for the rest of the run; the layout is not read again.
    static const QList<ColumnRule> rules = [] {
        QList<ColumnRule> list;
        for (const auto &column : SchemaTables::table(kItemMaster).columns)
            list.append(ruleOf(column.name, column.type));
        return list;
    }();
    return rules;
}

ColumnRule columnAt(int ordinal)
{
    // QList::value gives a default ColumnRule for an out-of-range ordinal: empty name, Text, limit
    // 0, no lookup. Every query on such an ordinal therefore answers those defaults.
    return columns().value(ordinal);
}

FieldRefusal refusal(long id, quint32 style, const QString &text)
{
    // wholeNumber starts false here; only checkWholeNumber sets it.
    return { id, text, style | MsgNoLog, false };
}

// The message of a number column that holds no number.
FieldRefusal notANumber(const QString &column)
{
    // The two cost columns get their own message ids with MsgOk; every other number column shares
    // 9094 with MsgExclamation.
    if (column == QLatin1String("Acquisition Cost"))
        return refusal(9092, MsgOk, GetMessage(9092));
    if (column == QLatin1String("Action Cost"))
        return refusal(9093, MsgOk, GetMessage(9093));
    return refusal(9094, MsgExclamation, GetMessage(9094));
}

} // namespace

int ItemFieldRules::columnCount()
{
    return int(columns().size());
}

QString ItemFieldRules::columnName(int ordinal)
{
    return columnAt(ordinal).name;
}

ItemFieldRules::Kind ItemFieldRules::kind(int ordinal)
{
    return columnAt(ordinal).kind;
}

int ItemFieldRules::textLimit(int ordinal)
{
    return columnAt(ordinal).limit;
}

const QList<int> &ItemFieldRules::lookupOrdinals()
{
    // Computed once from the cached columns, in table order.
    static const QList<int> ordinals = [] {
        QList<int> list;
        for (int i = 0; i < columnCount(); ++i) {
            if (!columnAt(i).lookup.isEmpty())
                list.append(i);
        }
        return list;
    }();
    return ordinals;
}

bool ItemFieldRules::isLookup(int ordinal)
{
    return !lookupTable(ordinal).isEmpty();
}

QString ItemFieldRules::lookupTable(int ordinal)
{
    return columnAt(ordinal).lookup;
}

bool ItemFieldRules::isRequired(int ordinal)
{
    static const QStringList required { QStringLiteral("Manufacturer"), QStringLiteral("Item Type"),
        QStringLiteral("Custodian"), QStringLiteral("Location"), QStringLiteral("Status") };
    // A listed name counts only when its column is also a lookup.
    return isLookup(ordinal) && required.contains(columnName(ordinal));
}

std::optional<double> ItemFieldRules::number(const QString &typed, bool money)
{
    QString text = typed.trimmed();
    const QString symbol = App().CurrencySymbol();
    // The symbol is removed only for money and only at the start of the trimmed text. Blanks after
    // it are trimmed again.
    if (money && !symbol.isEmpty() && text.startsWith(symbol))
        text = text.mid(symbol.size()).trimmed();
    bool ok = false;
    // The user's locale form is tried first; the C form is tried only if that fails.
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // A parse that succeeds but yields infinity or NaN is still refused.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ItemFieldRules::ItemFieldRules(Database &db)
    : m_db(db)
{
}

FieldRefusal ItemFieldRules::check(int ordinal, const QString &typed) const
{
    const ColumnRule column = columnAt(ordinal);
    const QString text = typed.trimmed();
    // Length is measured on the untrimmed text, so surrounding blanks count toward the limit. A
    // text that is too long is refused before any other test.
    if (column.limit > 0 && typed.size() > column.limit)
        return refusal(9067, MsgExclamation,
            GetMessage(9067) + QLatin1Char(' ') + QString::number(column.limit)
                + QStringLiteral(" characters."));
    // Blank-only text counts as empty here.
    if (text.isEmpty()) {
        if (isRequired(ordinal))
            return refusal(9117, MsgCritical, GetMessage(9117) + QLatin1Char(' ') + column.name);
        return {};
    }
    switch (column.kind) {
    case Kind::WholeNumber:
        // The untrimmed text is passed on; PosIntCheck and PosIntMessage receive it as typed.
        return checkWholeNumber(ordinal, typed);
    case Kind::Date:
        return ParseShortDate(text).isValid() ? FieldRefusal {}
                                              : refusal(9072, MsgOk, GetMessage(9072));
    case Kind::Currency:
    case Kind::Decimal:
        // The optional converts to bool, so any parsable number passes, including 0 and negatives.
        return number(text, column.kind == Kind::Currency) ? FieldRefusal {}
                                                           : notANumber(column.name);
    // Text and Memo columns get only the length check above.
    default:
        return {};
    }
}

FieldRefusal ItemFieldRules::checkWholeNumber(int ordinal, const QString &typed) const
{
    // Action Interval is capped at LongestInterval and every other whole-number column at
    // LargestItemNo, with 1 as the lower bound for both. A nonzero id from PosIntCheck is the
    // refusal.
    const long largest = columnName(ordinal) == kInterval ? LongestInterval : LargestItemNo;
    const long id = PosIntCheck(typed, largest, 1);
    if (id != 0) {
        FieldRefusal r = refusal(id, MsgExclamation, PosIntMessage(id, typed, largest, 1));
        r.wholeNumber = true;
        return r;
    }
    // Reached only once the number is within range, so the database is queried only for
    // well-formed item numbers.
    return checkItemReference(ordinal, typed.trimmed());
}

// "Part Of" names an existing item, "Uses Standard" an existing standard.
FieldRefusal ItemFieldRules::checkItemReference(int ordinal, const QString &text) const
{
    const QString column = columnName(ordinal);
    const bool usesStandard = column == kUsesStandard;
    // Other whole-number columns need no lookup in the database.
    if (!usesStandard && column != kPartOf)
        return {};
    // For "Part Of" with text "42", the prefix is "Item Number 42 ", followed by the message text.
    const QString prefix = (usesStandard ? GetMessage(8012) : QStringLiteral("Item Number"))
        + QLatin1Char(' ') + text + QLatin1Char(' ');
    const long itemNo = text.toLong();
    if (!ItemExists(itemNo))
        return refusal(9091, MsgExclamation, prefix + GetMessage(9091));
    // Existence is tested first, so a missing item gives 9091 even under "Uses Standard".
    if (usesStandard && !IsStandard(itemNo))
        return refusal(9131, MsgExclamation, prefix + GetMessage(9131));
    return {};
}

QVariant ItemFieldRules::storedValue(int ordinal, const QString &typed) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    switch (kind(ordinal)) {
    case Kind::WholeNumber:
        // If the text does not parse, the untrimmed typed text is returned.
        if (const qint64 value = text.toLongLong(&ok); ok)
            return value;
        return typed;
    case Kind::Date:
        if (const QDate date = ParseShortDate(text); date.isValid())
            return date;
        return typed;
    case Kind::Currency:
    case Kind::Decimal:
        if (const auto value = number(text, kind(ordinal) == Kind::Currency))
            return *value;
        return typed;
    default:
        return typed;
    }
}

bool ItemFieldRules::ItemExists(long itemNo) const
{
    // True when at least one row of the item-number query has this number.
    return m_db.scalar(QStringLiteral("SELECT Count(*) FROM qryItemNumbers WHERE [Item No] = ?"),
                   { QVariant::fromValue(qint64(itemNo)) })
               .toLongLong()
        > 0;
}

bool ItemFieldRules::IsStandard(long itemNo) const
{
    // A missing row and a Null type both become empty, so neither counts as a standard.
    const QString type = EmptyIfNull(
        m_db.scalar(QStringLiteral("SELECT [Standard Type] FROM qryStandards WHERE [Item No] = ?"),
            { QVariant::fromValue(qint64(itemNo)) }))
                             .trimmed();
    return !type.isEmpty() && type.compare(QLatin1String("N/A"), Qt::CaseInsensitive) != 0;
}
