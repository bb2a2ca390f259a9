/*
 * Reads, checks and renames the user-named fields of ItemMaster, which sit at ordinals FirstField
 * to FirstField + Count - 1. check runs over the proposed names in order and returns the first
 * refusal it finds. rename then changes only the names that differ from those read from the table,
 * and undoes its own renames when one of them fails.
 */
#include "UserFieldNames.h"

#include "Database.h"
#include "Messages.h"
#include "TableDef.h"

namespace
{

const QString kTable = QStringLiteral("ItemMaster");
// Characters a new name may not hold; control characters are refused separately by their category.
const QString kRefused = QStringLiteral("[].!`\"");

UserFieldNames::Refusal refuse(int index, long message, const QString &text)
{
    return { index, message, text };
}

} // namespace

QStringList UserFieldNames::read(Database &db)
{
    const TableDef def = db.tableDef(kTable);
    QStringList names;
    for (int i = 0; i < Count; ++i)
        names.append(def.field(FirstField + i).name);
    return names;
}

UserFieldNames::Refusal UserFieldNames::check(const QStringList &names, const QStringList &columns)
{
    // Entries past Count are not checked, and a shorter list checks only the names it gives.
    for (int i = 0; i < names.size() && i < Count; ++i) {
        const QString name = names[i].trimmed();
        if (name.isEmpty())
            return refuse(i, 9061, GetMessage(9061));
        if (name.contains(QLatin1Char('\'')))
            return refuse(i, 9129, GetMessage(9129));
        for (const QChar c : name)
            if (kRefused.contains(c) || c.category() == QChar::Other_Control)
                return refuse(i, 9031, QString(c) + QLatin1Char(' ') + GetMessage(9031));
        // Another field's present name is taken, also that of another user field (the fields
        // are renamed one after another, so two cannot swap their names at once).
        for (int j = 0; j < columns.size(); ++j)
            if (j != FirstField + i && columns[j].compare(name, Qt::CaseInsensitive) == 0)
                return refuse(i, 9020, QLatin1Char('\'') + name + GetMessage(9020));
        // Each name is compared only with earlier names, so of two equal names the later one is
        // refused. Names "Pressure" and " pressure " refuse index 1 with 9020.
        for (int j = 0; j < i; ++j)
            if (names[j].trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return refuse(i, 9020, QLatin1Char('\'') + name + GetMessage(9020));
    }
    // A default Refusal (index -1, message 0) means every name can be taken.
    return {};
}

void UserFieldNames::rename(const QString &path, const QString &password, const QStringList &names)
{
    Database db;
    db.open(path, password, true);
    TableDef def = db.tableDef(kTable);
    const QStringList old = read(db);
    QList<int> done;
    try {
        for (int i = 0; i < Count && i < names.size(); ++i) {
            // This comparison is case-sensitive, so a change of case alone is still renamed.
            if (names[i].trimmed() == old[i])
                continue;
            def.renameField(FirstField + i, names[i].trimmed());
            done.append(i);
        }
    } catch (...) {
        // Only the renames already done are undone. A failure while undoing is dropped, so the
        // error rethrown is the first one.
        for (int i : done) {
            try {
                def.renameField(FirstField + i, old[i]);
            } catch (...) {
            }
        }
        throw;
    }
    db.close();
}
