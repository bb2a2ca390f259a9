#pragma once

#include "IconStore.h"

#include <QList>
#include <QString>

class Database;

// A key word with the ".ico" file its picture is loaded from.
struct IconFile {
    QString keyWord;
    QString path;
};

// The key-word icons of a data file as files: the icons are kept inside the data file and
// written, byte for byte, as ".ico" files into a working folder, from which the image list of
// the main window loads them.
//
// The working folder belongs to the user alone (mode 0700, in the user's cache folder, one per
// data file, so that two data files never show each other's icons). Its files are written again
// from the data file when their names no longer match the icon files the data file holds, or
// when asked to. A file name that is not a plain name ("../x.ico", "a/b.ico") is never written.
// Engine failures throw (DbError); a file that cannot be written throws std::runtime_error.
class IconHandler
{
public:
    // The working folder of a data file: the user's cache folder, "icons", and a name made from
    // the data file's path.
    static QString defaultFolder(const QString &dataFilePath);

    explicit IconHandler(Database &db);
    IconHandler(Database &db, QString workingFolder);

    const QString &workingFolder() const { return m_folder; }
    IconStore &store() { return m_store; }

    // One picture file per row of qryIcons, in load order. The files are written from the data
    // file first when rewrite is set or the folder's ".ico" files are not the data file's icon
    // files. A row whose file cannot be written is left out.
    QList<IconFile> LoadImageList(bool rewrite);
    // Writes the icon of a key word to the working folder, replacing the file, and answers its
    // path; empty when there is no such key word.
    QString IconFromDB(const QString &keyWord);
    // Stores the ".ico" file at path as a new icon under a new key word (its name part becomes
    // the icon's file name). The file is read whole and stored unchanged.
    void IconToDB(const QString &path, const QString &keyWord);

    // Whether a name is a plain file name that may be written into the working folder.
    static bool isPlainFileName(const QString &fileName);

private:
    bool filesMatch(const QList<IconRow> &rows) const;
    QString writeFile(const QString &fileName, const QByteArray &bytes) const;
    void makeFolder() const;

    Database &m_db;
    IconStore m_store;
    QString m_folder;
};
