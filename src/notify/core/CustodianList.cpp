/*
 * Reads the custodians with open actions due by a date from the Custodian table joined to the
 * stored notification query. It checks a typed mail address and stores a changed address with an
 * audit row. The three static functions share no state, and each works through the Database it is
 * given.
 */
#include "CustodianList.h"

#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "Recordset.h"

#include <algorithm>

QList<CustodianRow> CustodianList::load(Database &db, const QDate &through)
{
    // The date goes in as a bound parameter. The inner join leaves out every custodian with no row
    // in qryCustodianNotification.
    const auto rs = db.openRecordset(
        QStringLiteral("SELECT Custodian.Custodian, Count(qryCustodianNotification.[Item No]) "
                       "AS [Actions Due], Custodian.EmailAddress FROM Custodian INNER JOIN "
                       "qryCustodianNotification ON Custodian.Custodian = "
                       "qryCustodianNotification.Custodian WHERE "
                       "qryCustodianNotification.[Date Due] <= ? GROUP BY Custodian.Custodian, "
                       "Custodian.EmailAddress ORDER BY Custodian.Custodian;"),
        RecordsetType::Snapshot, { through });
    QList<CustodianRow> rows;
    // The recordset is read forward once. A Null address becomes empty and is trimmed, so callers
    // can test isEmpty to find a missing address.
    for (; !rs->eof(); rs->moveNext())
        rows.append(
            { rs->value(0).toString(), rs->value(1).toInt(), EmptyIfNull(rs->value(2)).trimmed() });
    return rows;
}

long CustodianList::addressProblem(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return 0;
    // Only a rough shape is checked: exactly one '@' with text on both sides and no whitespace
    // anywhere. For example, "a@b" passes, while "@b", "a@", "a b@c" and "a@b@c" each return 113.
    // An at of -1 (none) or 0 (first character) both fail the at <= 0 test.
    const int at = text.indexOf(QLatin1Char('@'));
    const bool blank = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (at <= 0 || at == text.size() - 1 || blank || text.count(QLatin1Char('@')) != 1)
        return 113;
    return 0;
}

bool CustodianList::storeAddress(Database &db, const QString &custodian, const QString &address)
{
    const QString text = address.trimmed();
    const auto rs
        = db.openRecordset(QStringLiteral("SELECT EmailAddress FROM Custodian WHERE Custodian = ?"),
            RecordsetType::Snapshot, { custodian });
    // An unknown custodian throws before any change is opened.
    if (rs->eof())
        throw DbError::of(DbError::ItemNotFound, custodian);
    const QString old = EmptyIfNull(rs->value(0));
    // Retyping the same address with only its case changed writes nothing and returns false. The
    // new text is trimmed but the stored value is compared as read.
    if (old.compare(text, Qt::CaseInsensitive) == 0)
        return false;
    // The change is opened before the UPDATE, the old and new values are recorded after it, and
    // commit comes last.
    AuditedChange change(db, QStringLiteral("Custodian"), custodian);
    db.execute(QStringLiteral("UPDATE Custodian SET EmailAddress = ? WHERE Custodian = ?"),
        { NullIfEmpty(text), custodian });
    change.setField(QStringLiteral("EmailAddress"), old, text);
    change.commit();
    return true;
}
