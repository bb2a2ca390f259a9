/*
 * Writes the starting rows of a new data file through Database::executeNative with bound
 * parameters: the supplied values of each lookup table, the intrinsic icons with their key words,
 * and the first user. insert() runs those three steps in that order. lookupValues and
 * isIntrinsicTable decide what rows each lookup table gets and whether those rows are marked
 * intrinsic.
 */
#include "SchemaSeed.h"

#include "Database.h"
#include "IconImages.h"
#include "Schema.h"
#include "SchemaTables.h"

namespace
{

// A lookup table's key column shares the table's name, so one quoted name serves as both. For
// Standard Type this gives INSERT INTO "Standard Type" ("Standard Type", Intrinsic) VALUES (?, 1).
// A table with no supplied values gets no rows.
void insertLookups(Database &db)
{
    for (const LookupLayout &lookup : SchemaTables::lookups()) {
        const QString key = SchemaTables::quoted(lookup.table);
        const bool intrinsic = SchemaSeed::isIntrinsicTable(lookup.table);
        const QString sql = intrinsic
            ? QStringLiteral("INSERT INTO %1 (%1, Intrinsic) VALUES (?, 1)").arg(key)
            : QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(key);
        for (const QString &value : SchemaSeed::lookupValues(lookup.table))
            db.executeNative(sql, { value });
    }
}

void insertIcons(Database &db)
{
    // Each icon's file row is written before the key words that name it. Its stored bytes come
    // from IconImages::icoFile for the icon's shape and colour, and every key word is marked
    // intrinsic.
    for (const IntrinsicIcon &icon : IconImages::intrinsic()) {
        db.executeNative(QStringLiteral("INSERT INTO Icon (IconFileName, IconBlob) VALUES (?, ?)"),
            { icon.fileName, IconImages::icoFile(icon.shape, icon.colour) });
        for (const QString &keyWord : icon.keyWords)
            db.executeNative(QStringLiteral("INSERT INTO Keyword (KeyWord, IconFileName, "
                                            "Intrinsic) VALUES (?, ?, 1)"),
                { keyWord, icon.fileName });
    }
}

void insertFirstUser(Database &db, const FirstUser &user)
{
    // The password field receives the hash held in FirstUser, never the typed password.
    db.executeNative(QStringLiteral("INSERT INTO UserList (UserName, Password, FullName, "
                                    "SecurityLevel) VALUES (?, ?, ?, ?)"),
        { user.userName, user.passwordHash, user.fullName, user.securityLevel });
}

} // namespace

void SchemaSeed::insert(Database &db, const FirstUser &firstUser)
{
    insertLookups(db);
    insertIcons(db);
    insertFirstUser(db, firstUser);
}

QStringList SchemaSeed::lookupValues(const QString &table)
{
    static const QList<std::pair<QString, QStringList>> values = {
        { QStringLiteral("Status"),
            { "Active", "Inactive", "Out for Repair", "Lost", "Retired", "Scrapped" } },
        { QStringLiteral("Item Type"),
            { "Cal Not Req", "Calibration", "Maintenance", "Verification", "Reminder" } },
        { QStringLiteral("Standard Type"),
            { "N/A", "Primary", "Secondary", "Working", "Reference", "Transfer" } },
        { QStringLiteral("Metrology Discipline"),
            { "Acoustics", "Chemical", "Dimensional", "Electrical", "Flow", "Force", "Humidity",
                "Mass", "Optical", "Pressure", "Temperature", "Time and Frequency", "Torque",
                "Vibration" } },
        { QStringLiteral("Link Type"),
            { "Other", "Certificate", "Procedure", "Manual", "Drawing", "Picture", "Web Page" } },
    };
    // Matches the table name without regard to case. Any table not listed, such as Manufacturer or
    // Custodian, gets an empty list.
    for (const auto &[name, list] : values) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return list;
    }
    return {};
}

bool SchemaSeed::isIntrinsicTable(const QString &table)
{
    return table.compare(QLatin1String("Metrology Discipline"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("Standard Type"), Qt::CaseInsensitive) == 0;
}
