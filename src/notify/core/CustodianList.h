#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Database;

// One custodian with open actions due by the chosen date.
struct CustodianRow {
    QString name;
    int actionsDue = 0;
    QString email; // empty when unknown
};

// The custodians the notification offers, and the correction of their addresses.
class CustodianList
{
public:
    // Every custodian of the Custodian table with open actions due on or before the date, in
    // name order, counted from the same stored query (qryCustodianNotification) and with the
    // same date rule as the attached report, so that the count shown is the number of rows
    // mailed. Throws DbError.
    static QList<CustodianRow> load(Database &db, const QDate &through);

    // 0 when the text can be stored as an address (empty, or one address with an "@" and no
    // blank or line break), else the number of the message that refuses it.
    static long addressProblem(const QString &address);

    // Stores a custodian's address (empty as Null) with its audit row, in one transaction.
    // False when the stored address already equals it (without regard to case): nothing is
    // written. Throws DbError or AuditError.
    static bool storeAddress(Database &db, const QString &custodian, const QString &address);
};
