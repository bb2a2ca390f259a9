#pragma once

#include <QWidget>

class Database;
class QFormLayout;
class QLabel;
struct ItemDates;

// A read-only view of the current item: its main fields, the last action and next due date
// with the status flag. It stands on the Form View page until the editable item form takes
// its place.
class ItemSummaryPage : public QWidget
{
    Q_OBJECT

public:
    explicit ItemSummaryPage(QWidget *parent = nullptr);

    // Shows an item's fields (by name) and its dates; an empty record shows "No items".
    void showItem(const QVariantMap &fields, const ItemDates &dates);
    void showNoItem();
    QString fieldText(const QString &field) const;
    QString nextDueText() const;

private:
    QLabel *m_title = nullptr;
    QLabel *m_flag = nullptr;
    QLabel *m_lastAction = nullptr;
    QLabel *m_nextDue = nullptr;
    QFormLayout *m_form = nullptr;
    QHash<QString, QLabel *> m_values;
};
