#pragma once

#include <QDateEdit>

// A drop-down date picker that can also be empty (shown blank, read as an invalid date).
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    // The date, or an invalid date when the picker is empty.
    QDate value() const;
    // Sets the date; an invalid date empties the picker.
    void setValue(const QDate &date);

signals:
    // The drop-down calendar opened (true) or closed (false).
    void dropDownChanged(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_popup = nullptr;
};
