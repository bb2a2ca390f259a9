#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement. Values go in and come out in their stored form:
// qint64, double, QString, QByteArray or a null QVariant.
class SqlStatement
{
public:
    // Prepares one statement; a failure raises the mapped DbError.
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    void bindAll(const QVariantList &values);
    // One step: true while there is a row. Errors raise DbError.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QString declaredType(int i) const;
    QString originTable(int i) const;
    QString originColumn(int i) const;
    QVariant value(int i) const;
    qint64 integer(int i) const;
    int bindCount() const;
    QString sql() const { return m_sql; }
    sqlite3_stmt *handle() const { return m_stmt; }

    // The stored form of a value for binding: QDate and QDateTime as ISO text, bool as 0/1.
    static QVariant storedForm(const QVariant &value);

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};
