#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>

class Database;

// What the add-item wizard collected, as typed (the boxes' texts and the two dates).
struct NewItemEntry {
    QString description;
    QString modelNo;
    QString custodian;
    QString location;
    QString manufacturer;
    QString contractAgency;
    QString discipline;
    QString category;
    QString status = QStringLiteral("Active");
    QString itemType;
    QString interval;
    QDate lastAction;
    QDate dateDue;
    QString serialNo;
    QString range;
    QString assetNo;
    QString memo;
    QString department;
    QString standardType;

    // Whether the status reads "Active" (without regard to case).
    bool isActive() const;
};

// The first check a page of the wizard fails: the message to show and the control to focus.
struct NewItemRefusal {
    long id = 0; // 0: the page passes
    QString text;
    quint32 style = 0;
    QString focus; // object name of the control
    bool refused() const { return id != 0; }
};

// Thrown by NewItem::add when nothing could be written: the message to show (9123 when the
// item row or its audit entry failed, 9122 when a History row or its audit entry failed) and
// the engine's description of the failure.
class NewItemFailed : public std::runtime_error
{
public:
    NewItemFailed(long id, quint32 style, const QString &detail);
    long id() const { return m_id; }
    quint32 style() const { return m_style; }
    QString detail() const { return m_detail; }

private:
    long m_id;
    quint32 m_style;
    QString m_detail;
};

// The rules of the add-item wizard that need no window: the checks of Next on each page, the
// check of the action interval, the first due date, the summary of the last page, the fields a
// clone copies, and the writing of the new item with its first History rows.
class NewItem
{
public:
    static constexpr int LastPage = 7;
    // An interval over this asks whether it is meant (message 8008).
    static constexpr int OneYear = 365;
    // The interval set when a last action date is chosen for an active item without one.
    static constexpr int DefaultInterval = 365;

    explicit NewItem(Database &db);

    // The checks of Next on a page (1 to 7), in their order; the question about an interval
    // over a year is the window's (asksAboutLongInterval).
    NewItemRefusal checkPage(int page, const NewItemEntry &entry) const;
    // An active item's interval must be a whole number of days from 1 to 1827; an item that is
    // not active passes (its interval is cleared).
    NewItemRefusal checkInterval(const NewItemEntry &entry) const;
    static bool asksAboutLongInterval(const NewItemEntry &entry);

    // The last action date plus the interval, moved off non-work days and holidays; an
    // invalid date when the interval is not a whole number of days from 1 to 1827.
    QDate dueDate(const QDate &lastAction, const QString &interval) const;

    // The twelve lines of the last page.
    static QStringList summary(const NewItemEntry &entry);

    // Copies the fields of an existing item into the entry (Null as empty), replacing what it
    // held; the dates are kept. False when there is no such item.
    bool cloneInto(long itemNo, NewItemEntry &entry) const;

    // The number the next item gets: the largest item number plus one, 1 for the first item.
    long nextItemNo() const;

    // Writes the item, its first History row (done on the last action date, or today for an
    // item that is not active), the open row due on the entry's due date for an active item,
    // and the "Add" audit entry of each row, in one transaction. Answers the new item's
    // number. Throws NewItemFailed, with nothing written, when any of it fails.
    long add(const NewItemEntry &entry);

private:
    static NewItemRefusal checkDates(const NewItemEntry &entry);
    void insertItem(long itemNo, const NewItemEntry &entry);
    void insertHistory(long itemNo, const NewItemEntry &entry);
    void insertHistoryRow(long itemNo, const QVariant &done, const QVariant &due,
        const QVariant &by, const QString &comment);

    Database &m_db;
};
