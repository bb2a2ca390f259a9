#pragma once

#include <QDialog>
#include <QStringList>

class Database;
class QLabel;

// The about box: the program's name and version, when it was built, the versions of Qt and
// SQLCipher in use, the data file shown and the licence.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    // database may be null (no file open): the SQLCipher line then says so.
    explicit frmAbout(Database *database, QWidget *parent = nullptr);

    // The lines shown under the title, in order.
    QStringList lines() const { return m_lines; }
    // "PRAGMA cipher_version" of the open file's connection; empty when it cannot be read.
    static QString cipherVersion(Database *database);

private:
    QStringList m_lines;
};
