#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One node of the item tree as read from the data file: a grouping value, an item
// ("Item No -- Description") or a link of an item ("Item No -- Link"). itemNo is the item the
// node stands for (0 for a plain grouping value); link is the address of a link node.
struct ItemTreeRow {
    qint64 itemNo = 0;
    QString text;
    QString link;
};

// What the item tree shows for each grouping of the Super Find page.
//
// Every grouping but "Master Items" names a lookup table whose field 0 holds the values and
// the ItemMaster column of the same name ("Link Type": the column of Item Links). "Master
// Items" lists the items that have parts, and under each one its parts ("Part Of" equal to its
// number). Node texts never become SQL text: values are bound, so a value holding an
// apostrophe, "*" or "?" matches only itself (text compares without regard to case). The
// value node "!Blank Field" stands for an empty value and matches an empty or Null column.
// Failures raise DbError.
class ItemTreeQueries
{
public:
    // "!Blank Field".
    static QString blankField();
    // The captions of the groupings, in the order of the explorer bar.
    static const QStringList &groupings();
    static bool isGrouping(const QString &caption);
    static bool isLinkGrouping(const QString &caption);
    static bool isMasterItems(const QString &caption);

    // The value nodes of a grouping, ordered by text: the lookup values, or for "Master Items"
    // the items with parts as "number -- description" (ordered by number). An unknown grouping
    // raises 3078.
    static QList<ItemTreeRow> values(Database &db, const QString &grouping);
    // The rows under a value node (or, for "Master Items", under any item node), ordered by
    // item number: items, or for "Link Type" the links of that type.
    static QList<ItemTreeRow> children(
        Database &db, const QString &grouping, const QString &nodeText);

    // The address of a link node: the text after the first "-" and the two characters that
    // follow it ("12 -- /docs/cert.pdf" gives "/docs/cert.pdf").
    static QString linkTarget(const QString &nodeText);
    // The whole number a text starts with (after leading blanks), 0 when there is none.
    static qint64 leadingNumber(const QString &text);
    // "12 -- Caliper": the text of an item or link node.
    static QString nodeText(qint64 itemNo, const QString &text);
};
