#pragma once

#include "Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class DbConnection;
class TableDef;
class QueryDef;

// One open data file: an SQLCipher database reached with its password.
// Every connection runs with foreign keys enforced. SQL texts given to execute() and
// openRecordset() are the program's Jet SQL and are translated (JetSql); values from users
// are passed as parameters ("?" in the text, bound in order) or through the quoting helper.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file. 3024 when it does not exist, 3031 on a wrong password or a file
    // that is no data file, 3356 when another connection holds it exclusively.
    // exclusive keeps a write lock for the life of the connection, so no other can open it.
    void open(const QString &path, const QString &password, bool exclusive = false,
        bool readOnly = false);
    // Makes a new, empty, encrypted file and opens it (3204 when the file exists).
    void create(const QString &path, const QString &password);
    // The password of a connect text ";PWD=secret" (other parts ignored).
    static QString passwordFromConnect(const QString &connect);

    bool isOpen() const;
    bool isExclusive() const;
    bool isReadOnly() const;
    QString path() const;
    // Closes the file; recordsets still open on it become unusable (3420).
    void close();

    // Runs one Jet SQL statement; answers the number of rows it changed.
    int execute(const QString &jetSql, const QVariantList &params = {});
    // Runs SQLite SQL as given, without translation (schema scripts: several statements).
    void executeNative(const QString &sqliteSql);
    // Runs one SQLite statement as given, with parameters; answers rows changed.
    int executeNative(const QString &sqliteSql, const QVariantList &params);
    // The first column of the first row of a Jet SQL query, null when there is no row.
    QVariant scalar(const QString &jetSql, const QVariantList &params = {});
    // The counter value of the last row added through this database.
    qint64 lastInsertId() const;

    // A table name, a stored query (view) name or a Jet SQL text. Default: a table recordset
    // for a table name, a dynaset otherwise. params are the values of the "?" in an SQL text.
    std::unique_ptr<Recordset> openRecordset(const QString &source,
        RecordsetType type = RecordsetType::Default, const QVariantList &params = {});

    // Transactions; they nest (inner ones are savepoints).
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const;

    // Changes the database password (3031 when old is wrong, 3621 unless opened exclusively).
    void newPassword(const QString &oldPassword, const QString &newPassword);
    // Writes a compacted copy of the open file to a new file with the given password
    // (3204 when the target exists). Every table, index, view, trigger and user_version is kept.
    void compactInto(const QString &targetPath, const QString &targetPassword);
    // Compacts a closed file: opens it exclusively and writes the copy.
    static void compact(const QString &sourcePath, const QString &targetPath,
        const QString &sourcePassword, const QString &targetPassword);

    // The schema version stored in the file (PRAGMA user_version).
    int userVersion() const;
    void setUserVersion(int version);

    // Table definitions (user tables, in name order) and stored queries (views).
    QStringList tableNames() const;
    QStringList queryNames() const;
    TableDef tableDef(const QString &name);
    QList<TableDef> tableDefs();
    QueryDef queryDef(const QString &name) const;
    QList<QueryDef> queryDefs() const;
    bool hasTable(const QString &name) const;
    bool hasQuery(const QString &name) const;

    // The shared connection (for the classes of this layer).
    std::shared_ptr<DbConnection> connection() const { return m_conn; }

private:
    void requireOpen() const;
    void fresh();

    std::shared_ptr<DbConnection> m_conn;
};
