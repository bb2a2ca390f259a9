/*
 * Holds the add-item wizard's rules that need no window, all working on a NewItemEntry. They cover
 * page checks that return the first refusal with a control to focus, the first due date, the
 * summary, cloning an existing item's fields, and writing the new item. add takes the next item
 * number and inserts the ItemMaster row with its audit entry. It then inserts the History rows,
 * each with its own audit entry, and commits the AuditedChange last. Failures in the first stage
 * and in the second are rethrown as NewItemFailed with different message ids.
 */
#include "NewItem.h"

#include "AuditTrail.h"
#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DueRule.h"
#include "Helpers.h"
#include "ItemFieldRules.h"
#include "Messages.h"
#include "WorkDays.h"
#include "cApp.h"

namespace
{
const QString kItemMaster = QStringLiteral("ItemMaster");
const QString kHistory = QStringLiteral("History");

// Exact, case-sensitive name match; -1 when no column has that name.
int ordinalOf(const QString &column)
{
    for (int i = 0; i < ItemFieldRules::columnCount(); ++i)
        if (ItemFieldRules::columnName(i) == column)
            return i;
    return -1;
}

NewItemRefusal refuse(long id, quint32 style, const QString &text, const QString &focus)
{
    return { id, text, style | MsgNoLog, focus };
}

// 9117 for a required lookup left empty, naming the column.
NewItemRefusal requiredMissing(const QString &column, const QString &text)
{
    if (!text.trimmed().isEmpty())
        return {};
    // The focus control is named from the column's ordinal: a column at ordinal 5 gives
    // "cboLookups5".
    return refuse(9117, MsgOk, GetMessage(9117) + QLatin1Char(' ') + column + QLatin1Char('.'),
        QStringLiteral("cboLookups%1").arg(ordinalOf(column)));
}

NewItemRefusal firstMissing(const QList<QPair<QString, QString>> &required)
{
    // The first blank entry in list order wins; on page 2 that order is Custodian, Location,
    // Manufacturer.
    for (const auto &[column, text] : required)
        if (const NewItemRefusal r = requiredMissing(column, text); r.refused())
            return r;
    return {};
}

QVariant textOrNull(const QString &text)
{
    // Only an exactly empty text becomes null; blank-only text is stored as it is.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A whole number of days an active item may have, 0 when the text is none.
long intervalDays(const QString &text)
{
    // "400" gives 400, while "0", "2000" or "abc" give 0. Callers treat 0 as no interval.
    if (PosIntCheck(text, ItemFieldRules::LongestInterval, 1) != 0)
        return 0;
    return text.trimmed().toLong();
}
} // namespace

bool NewItemEntry::isActive() const
{
    return status.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0;
}

NewItemFailed::NewItemFailed(long id, quint32 style, const QString &detail)
    : std::runtime_error(detail.toStdString())
    , m_id(id)
    , m_style(style)
    , m_detail(detail)
{
}

NewItem::NewItem(Database &db)
    : m_db(db)
{
}

NewItemRefusal NewItem::checkPage(int page, const NewItemEntry &e) const
{
    // Pages other than 1, 2 and 4 have no checks.
    switch (page) {
    case 1:
        if (e.description.trimmed().isEmpty())
            return refuse(9116, MsgOk, GetMessage(9116), QStringLiteral("txtItemDescription"));
        return {};
    case 2:
        return firstMissing({ { QStringLiteral("Custodian"), e.custodian },
            { QStringLiteral("Location"), e.location },
            { QStringLiteral("Manufacturer"), e.manufacturer } });
    case 4:
        // On page 4, missing lookups are reported before the interval, and the interval before the
        // dates.
        if (const NewItemRefusal r = firstMissing({ { QStringLiteral("Status"), e.status },
                { QStringLiteral("Item Type"), e.itemType } });
            r.refused())
            return r;
        if (const NewItemRefusal r = checkInterval(e); r.refused())
            return r;
        return checkDates(e);
    default:
        return {};
    }
}

NewItemRefusal NewItem::checkInterval(const NewItemEntry &e) const
{
    if (!e.isActive())
        return {};
    const QString focus = QStringLiteral("txtActionInterval");
    const long longest = ItemFieldRules::LongestInterval;
    // Empty text is refused here because check lets an empty value pass for a column that is not a
    // required lookup.
    if (e.interval.isEmpty())
        return refuse(9061, MsgExclamation, PosIntMessage(9061, e.interval, longest, 1), focus);
    const FieldRefusal r
        = ItemFieldRules(m_db).check(ordinalOf(QStringLiteral("Action Interval")), e.interval);
    if (r.refused())
        return { r.id, r.text, r.style, focus };
    return {};
}

// An active item needs both dates: its first History row is done on the one, due on the other.
NewItemRefusal NewItem::checkDates(const NewItemEntry &e)
{
    if (!e.isActive())
        return {};
    // Both dates use the same message; only the focused control differs.
    if (!e.lastAction.isValid())
        return refuse(9072, MsgOk, GetMessage(9072), QStringLiteral("dtpLastActionDate"));
    if (!e.dateDue.isValid())
        return refuse(9072, MsgOk, GetMessage(9072), QStringLiteral("dtpDateDue"));
    return {};
}

bool NewItem::asksAboutLongInterval(const NewItemEntry &e)
{
    // "400" gives 400, which is over 365, so the window asks. An invalid interval gives 0 and
    // never asks.
    return e.isActive() && intervalDays(e.interval) > OneYear;
}

QDate NewItem::dueDate(const QDate &lastAction, const QString &interval) const
{
    const long days = intervalDays(interval);
    // An interval outside 1 to 1827 or a missing last action date gives an invalid date rather
    // than a guess.
    if (days == 0 || !lastAction.isValid())
        return {};
    // Example: a last action on the 1st plus 30 days lands on the 31st, which is then moved by
    // ShiftToWorkDay using the database's work days and holidays.
    return ShiftToWorkDay(lastAction.addDays(days), m_db);
}

QStringList NewItem::summary(const NewItemEntry &e)
{
    // The interval line always ends in " days", even when the interval is empty.
    return {
        QStringLiteral("Item: ") + e.description,
        QStringLiteral("Model Number: ") + e.modelNo,
        QStringLiteral("Custodian: ") + e.custodian,
        QStringLiteral("Location: ") + e.location,
        QStringLiteral("Manufacturer: ") + e.manufacturer,
        QStringLiteral("Status: ") + e.status,
        QStringLiteral("Item Type: ") + e.itemType,
        QStringLiteral("Action Interval: ") + e.interval + QStringLiteral(" days"),
        QStringLiteral("Last Action Date: ") + ShortDateText(e.lastAction),
        QStringLiteral("Date Due: ") + ShortDateText(e.dateDue),
        QStringLiteral("Metrology Discipline: ") + e.discipline,
        QStringLiteral("Range: ") + e.range,
    };
}

bool NewItem::cloneInto(long itemNo, NewItemEntry &e) const
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = ?"),
        RecordsetType::Snapshot, { qint64(itemNo) });
    // With no such item the entry is left untouched.
    if (rs->eof())
        return false;
    // ValueText turns Null into empty text and dates into short date text.
    auto text
        = [&rs](const char *column) { return ValueText(rs->value(QString::fromLatin1(column))); };
    e.description = text("Description");
    e.modelNo = text("Model Number");
    e.interval = text("Action Interval");
    e.memo = text("Memo");
    e.assetNo = text("Asset Number");
    e.serialNo = text("Serial No");
    e.range = text("Range");
    e.manufacturer = text("Manufacturer");
    e.itemType = text("Item Type");
    e.custodian = text("Custodian");
    e.location = text("Location");
    e.status = text("Status");
    e.contractAgency = text("Contract Agency");
    e.category = text("Category");
    e.department = text("Department");
    e.discipline = text("Metrology Discipline");
    e.standardType = text("Standard Type");
    return true;
}

long NewItem::nextItemNo() const
{
    const QVariant largest = m_db.scalar(QStringLiteral("SELECT MaxItemNo FROM qryMaxItemNo"));
    // Null means there are no items yet, so the answer is 1; a largest number of 41 gives 42.
    return largest.isNull() ? 1 : long(largest.toLongLong()) + 1;
}

long NewItem::add(const NewItemEntry &entry)
{
    // Created before any write; the record key is set only once the item number is known.
    AuditedChange audited(m_db, kItemMaster);
    long itemNo = 0;
    try {
        itemNo = nextItemNo();
        insertItem(itemNo, entry);
        audited.setRecord(QString::number(itemNo));
        audited.added();
    } catch (const std::exception &error) {
        throw NewItemFailed(9123, MsgCritical | MsgNoLog, QString::fromUtf8(error.what()));
    }
    // A failure in the History inserts or in the final commit is reported as 9122.
    try {
        insertHistory(itemNo, entry);
        audited.commit();
    } catch (const std::exception &error) {
        throw NewItemFailed(9122, MsgCritical | MsgNoLog, QString::fromUtf8(error.what()));
    }
    return itemNo;
}

void NewItem::insertItem(long itemNo, const NewItemEntry &e)
{
    // An empty standard type is replaced by the text of message 3109.
    const QString standardType = e.standardType.isEmpty() ? GetMessage(3109) : e.standardType;
    const long interval = intervalDays(e.interval);
    // The interval is written only for an active item with a valid interval; otherwise it is null.
    m_db.execute(
        QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, [Model Number], Custodian, "
                       "Location, Manufacturer, Status, [Item Type], Memo, [Serial No], "
                       "[Metrology Discipline], [Action Interval], [Asset Number], Category, "
                       "[Contract Agency], Range, Department, [Standard Type]) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { qint64(itemNo), e.description, e.modelNo, e.custodian, e.location, e.manufacturer,
            e.status, e.itemType, e.memo, e.serialNo, textOrNull(e.discipline),
            e.isActive() && interval > 0 ? QVariant(qint64(interval)) : QVariant(),
            textOrNull(e.assetNo), textOrNull(e.category), textOrNull(e.contractAgency),
            textOrNull(e.range), textOrNull(e.department), standardType });
}

void NewItem::insertHistory(long itemNo, const NewItemEntry &e)
{
    // An inactive item's first row is dated today, since its last action date is never checked.
    const QDate done = e.isActive() ? e.lastAction : Clock::today();
    // The first row is done, has no due date and is attributed to the current user (null when the
    // user name is empty).
    insertHistoryRow(itemNo, done, QVariant(), NullIfEmpty(App().UserFullName()), GetMessage(3110));
    // An item that is not active has no open row, and so no due date.
    if (e.isActive())
        insertHistoryRow(itemNo, QVariant(), e.dateDue, QVariant(), GetMessage(3111));
}

void NewItem::insertHistoryRow(long itemNo, const QVariant &done, const QVariant &due,
    const QVariant &by, const QString &comment)
{
    m_db.execute(QStringLiteral("INSERT INTO History ([Item No], [Date Done], [Date Due], [By], "
                                "Comment) VALUES (?, ?, ?, ?, ?)"),
        { qint64(itemNo), done, due, by, comment });
    // Each History row is audited under its own new ID, read right after its insert.
    AuditTrail(m_db).Add(kHistory, QString::number(itemNo), m_db.lastInsertId());
}
