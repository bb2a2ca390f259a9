#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// One row of the stored query qryIcons, without the icon's bytes.
struct IconRow {
    QString keyWord;
    QString fileName;
    bool intrinsic = false;
};

// The icons of the data file and their key words, read and changed through the stored query
// qryIcons. Several key words may show one icon file; the rows come in load order.
//
// Key words and file names are compared as values, exactly and without regard to case: a
// "%", "_", "*" or "?" in them is a character like any other. The icon bytes are stored and
// handed back unchanged.
//
// Every change is one transaction with its audit rows ("Icon" for icon files, "Keyword" for
// key words) and throws on failure (DbError, AuditError) with nothing kept. Nothing is asked or
// shown here: the window asks first. An intrinsic row (supplied with the program) can be
// neither deleted nor given another key word: those changes throw 9053 and 9054.
class IconStore
{
public:
    explicit IconStore(Database &db);

    QList<IconRow> rows() const;
    std::optional<IconRow> row(const QString &keyWord) const;
    bool hasKeyWord(const QString &keyWord) const;
    bool hasFileName(const QString &fileName) const;
    // The distinct icon file names.
    QStringList fileNames() const;
    // The bytes of the icon a key word shows; empty when there is no such key word.
    QByteArray bytes(const QString &keyWord) const;

    // A new icon file under a new key word; the audit rows are the addition of the icon file
    // (table "Icon", the file name) and of the key word (table "Keyword").
    void addIcon(const QString &keyWord, const QString &fileName, const QByteArray &bytes);
    // A new key word for the icon file of an existing row.
    void addKeyWord(const QString &keyWord, const QString &fileName);
    // Gives a row another key word (an "Edit" row: table "Keyword", the old key word, field
    // "KeyWord").
    void renameKeyWord(const QString &keyWord, const QString &newKeyWord);
    // New bytes for the icon file a key word shows; the file name stays.
    void replaceIcon(const QString &keyWord, const QByteArray &bytes);
    // Deletes a key word, and its icon file when no other key word shows it.
    void deleteKeyWord(const QString &keyWord);

private:
    IconRow existing(const QString &keyWord) const;
    void refuseIntrinsic(const IconRow &row, long messageId) const;

    Database &m_db;
};
