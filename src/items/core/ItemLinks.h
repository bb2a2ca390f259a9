#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// The file links of an item: rows of "Item Links" (ID, Item No, Link Type, Link, Description,
// Date Created, Created By). The linked files themselves are never touched.
//
// Changes and deletions are written with their audit rows in one transaction; a failure throws
// (the engine's DbError, or the audit trail's failure) and leaves nothing written.
class ItemLinks
{
public:
    static const QString kTable;
    // A path must be longer than this to be saved as a link.
    static constexpr int kShortestPath = 7;

    explicit ItemLinks(Database &db);

    // The column names in table order.
    QStringList columns() const;
    // The links of an item, newest first; values in field order.
    QList<QVariantList> rows(long itemNo) const;
    // Whether a path is long enough to be a link.
    static bool isLongEnough(const QString &path) { return path.size() > kShortestPath; }

    // Adds a link for an item: created today by the user, link type "Other". Answers its ID.
    qint64 add(long itemNo, const QString &path);
    // Writes one column of a link (empty text as null) and records the change.
    void change(
        qint64 id, const QString &column, const QVariant &oldValue, const QVariant &newValue);
    // Records the deletion of a link and deletes it.
    void remove(qint64 id);

private:
    QString knownColumn(const QString &column) const;

    Database &m_db;
};
