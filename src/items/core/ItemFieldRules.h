#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// A value typed for an item column that its rules refuse: the message to show.
struct FieldRefusal {
    long id = 0; // 0: the value passes
    QString text; // the message as shown
    quint32 style = 0; // message-box style, with the do-not-log bit
    bool wholeNumber = false; // refused by the whole-number check (shown under "IsPosIntOK")
    bool refused() const { return id != 0; }
};

// The rules of the ItemMaster columns, by ordinal, the same for every window that edits an item
// (the Form View and the items grid): which columns take their values from a lookup table and
// which of those must not be left empty, how long a text may be, what counts as a number, an
// amount of money, a date and an item number, and which numbers name an existing item or a
// standard. Kinds, lengths and lookups follow the table layout of ItemMaster.
class ItemFieldRules
{
public:
    enum class Kind { Text, Memo, WholeNumber, Date, Currency, Decimal };

    // The largest item number and interval (item numbers are longs of the data file).
    static constexpr int LargestItemNo = 2147483647;
    static constexpr int LongestInterval = 1827;

    static int columnCount();
    // The column's name in the table layout (the user fields under their first names).
    static QString columnName(int ordinal);
    static Kind kind(int ordinal);
    // The most characters of a text column, 0 for the others.
    static int textLimit(int ordinal);
    // The columns chosen from lookup tables, in table order, and the lookup table of one
    // (empty when the column has none).
    static const QList<int> &lookupOrdinals();
    static bool isLookup(int ordinal);
    static QString lookupTable(int ordinal);
    // A lookup column that must not be left empty.
    static bool isRequired(int ordinal);

    // A typed number: blanks around it, the user's locale form or the plain one, finite; an
    // amount of money may also start with the currency symbol of the data file.
    static std::optional<double> number(const QString &typed, bool money);

    explicit ItemFieldRules(Database &db);

    // The check of a value typed for a column, made when the user leaves its box or cell. An
    // empty value passes unless the column is a required lookup. A lookup value that is not in
    // its table is the window's to offer, not a refusal.
    FieldRefusal check(int ordinal, const QString &typed) const;
    // The value to write for a typed text: null when empty, numbers and dates converted. A
    // text that is none of the column's kind is handed on as typed (the engine refuses it).
    QVariant storedValue(int ordinal, const QString &typed) const;

    // Whether an item number is in the item table, and whether that item is a standard (a
    // standard type other than "N/A", which marks the items that are none).
    bool ItemExists(long itemNo) const;
    bool IsStandard(long itemNo) const;

private:
    FieldRefusal checkWholeNumber(int ordinal, const QString &typed) const;
    FieldRefusal checkItemReference(int ordinal, const QString &text) const;

    Database &m_db;
};
