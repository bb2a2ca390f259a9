#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

class Database;
class Recordset;

// The rows of an audit-trail query for a grid: one column per field of "Audit Trail" in table
// order, titled with its name, values as text (null as empty; the time stamp in the user's short
// date and time form). Rows are read from the recordset when the view asks for them, so a large
// result shows at once.
class AuditTrailModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit AuditTrailModel(Database &db, QObject *parent = nullptr);
    ~AuditTrailModel() override;

    // Runs a Jet SQL query over the audit rows and shows its result; DbError on failure (the
    // model is then empty).
    void load(const QString &jetSql);
    void clear();

    // A field of a shown row, by name; null when out of range.
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static QString displayText(const QVariant &value);
    QVariant raw(int row, int column) const;

    Database &m_db;
    std::unique_ptr<Recordset> m_rs;
    QStringList m_columns;
    int m_rows = 0;
};
