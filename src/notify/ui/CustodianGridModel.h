#pragma once

#include "CustodianList.h"

#include <QAbstractTableModel>
#include <functional>

// The custodian grid of the notification window: a check box and the name, the number of
// actions due, and the address, the only column that can be edited. A row with an address is
// checked when loaded; a row without one shows the "MISSING" picture and cannot be checked.
class CustodianGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Items, EmailAddress, ColumnCount };

    explicit CustodianGridModel(QObject *parent = nullptr);

    void setRows(const QList<CustodianRow> &rows);
    const CustodianRow &row(int index) const { return m_rows.at(index); }
    bool isChecked(int index) const { return m_checked.at(index); }
    // The checked custodians, in grid order.
    QList<CustodianRow> checkedRows() const;
    int checkedCount() const;
    int missingCount() const;

    // Decides on an address typed into the grid: answers true when it was stored (the row then
    // takes it, checked when not empty). Set by the window.
    std::function<bool(int row, const QString &address)> storeAddress;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A check or an address changed: the counts are to be shown again.
    void countsChanged();

private:
    void setAddress(int row, const QString &address);

    QList<CustodianRow> m_rows;
    QList<bool> m_checked;
};
