#pragma once

#include "DueRule.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

// The History rows of one item, newest due date first, one column per History field in table
// order. The open due row of an active item is coloured by the near-due rule and carries its
// picture as the row's header decoration; a row that is off premises shows "ITEMOUT" in its
// first cell. Cells are edited through setData with the checks of the history grid.
class HistoryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { DueStateRole = Qt::UserRole + 1, RowPictureRole, OutRole };

    explicit HistoryModel(Database &db, QObject *parent = nullptr);

    // Reads the item's rows again. Errors are reported under "GetHistory".
    void GetHistory(long itemNo, const QString &status);
    void refresh() { GetHistory(m_itemNo, m_status); }
    long itemNo() const { return m_itemNo; }
    QString status() const { return m_status; }
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Whether a cell may be edited: never while locked nor in "Item No", "ID" and "By"; the four
    // date columns ask first whether the user would rather use the record-action commands.
    bool requestEdit(const QModelIndex &index);
    // A value about to be written into a column: empty passes, a date column needs a date
    // (message 9072), a number column a number (9075 for the cost, 9076 for the time).
    bool ValidateHistory(int column, const QString &text) const;

    // Values of a row by field name.
    QVariant value(int row, const QString &field) const;
    int column(const QString &field) const { return m_columns.indexOf(field); }
    QStringList columns() const { return m_columns; }
    // Writes a new comment into a row and audits it; false when the row is gone.
    bool writeComment(int row, const QString &comment, const QString &shownComment);
    // Records the deletion of a row in the audit trail and deletes it, as one transaction.
    // False when the audit row could not be written (nothing is deleted) or the row is gone.
    bool deleteRow(int row);

private:
    bool isOpenDueRow(int row) const;
    bool isOut(int row) const;
    DueState rowState(int row) const;
    bool isDateColumn(int column) const;
    bool isNumberColumn(int column) const;
    QVariant storedValue(int column, const QString &text) const;
    bool writeCell(int row, int column, const QString &text);
    bool writeField(const QString &procedure, int row, const QString &field, const QVariant &stored,
        const std::optional<QString> &oldText, const QString &newText);

    Database &m_db;
    long m_itemNo = 0;
    QString m_status;
    bool m_locked = false;
    QStringList m_columns;
    QList<int> m_types;
    QList<QVariantList> m_rows;
};
