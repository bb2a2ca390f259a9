#pragma once

#include "RowSource.h"

#include <QHash>
#include <memory>

class Database;

// Rows read from a data file through the database engine layer. Table, stored query and field
// names are checked against the file's own definitions before they reach a query, so a report
// file can only name what is there.
class DatabaseRowSource : public RowSource
{
public:
    DatabaseRowSource(QString path, QString password);
    ~DatabaseRowSource() override;

    // Opens the file now; throws ReportError DataFailure when it cannot.
    void verify();

    QStringList fieldNames(const QString &table) override;
    QList<QVector<QVariant>> fetch(const RowQuery &query) override;

    // The Jet SQL text a query is read with.
    QString sqlFor(const RowQuery &query);

private:
    Database &database();
    QString tableName(const QString &name);
    QString fieldName(const FieldName &field);
    QString joinText(const RowQuery &query);
    QString conditionText(const RowCondition &condition);

    QString m_path;
    QString m_password;
    std::unique_ptr<Database> m_db;
    QHash<QString, QStringList> m_fields; // by lower-case table name
};
