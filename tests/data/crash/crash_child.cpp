// The process the crash test kills: one action on the data file in a folder, as the program
// does it, with every file-system step counted (CrashPoint, CALIDORA_CRASH_AT).
//
//   crash_child FOLDER record|delete|undelete|compact|backup|password|new|loop [N]
//
// record, delete and undelete work on item 3; "loop N" runs N actions in turn on items 1, 2.. and
// prints the state after each ("state <signature>"). Every run ends by printing "steps <count>".
#include "AuditedChange.h"
#include "CrashPoint.h"
#include "CrashSignature.h"
#include "CrashVfs.h"
#include "DataBackup.h"
#include "DataFile.h"
#include "DataFileCompactor.h"
#include "DatabasePasswordChange.h"
#include "DbError.h"
#include "RecordAction.h"
#include "UndeleteOperation.h"
#include "cApp.h"

#include <QCoreApplication>
#include <cstdio>

namespace
{

// Item used by the single record, delete and undelete actions; the loop picks its own items.
constexpr long kItem = 3;

void record(Database &db, long item)
{
    RecordEntry entry;
    entry.dateDone = QDate(2030, 1, 10);
    entry.pass = 0;
    entry.unscheduled = 1;
    entry.comment = QStringLiteral("crash test");
    entry.commentChanged = true;
    RecordAction(db, item, RecordMode::Record).save(entry, QStringLiteral("30"));
}

void deleteItem(Database &db, long item)
{
    // The change is made before the rows go, so it can note the item as it was, and commit() comes
    // after both deletes.
    AuditedChange change(db, QStringLiteral("ItemMaster"), QString::number(item));
    change.deletingItem(item);
    // History rows are removed before the item row they refer to.
    db.execute(QStringLiteral("DELETE FROM History WHERE [Item No] = ?"), { int(item) });
    db.execute(QStringLiteral("DELETE FROM ItemMaster WHERE [Item No] = ?"), { int(item) });
    change.commit();
}

void undelete(Database &db, long item)
{
    // Picks the newest Delete entry for this item's ItemMaster row, so in the loop each undelete
    // puts back the deletion just made.
    const qint64 id = db.scalar(QStringLiteral("SELECT Max([Audit ID]) FROM [Audit Trail] "
                                               "WHERE Action = 'Delete' AND [Table Name] = "
                                               "'ItemMaster' AND [Record ID] = ?"),
                            { QString::number(item) })
                          .toLongLong();
    UndeleteOperation(db).run(id, true);
}

void throwIfFailed(const MaintenanceResult &result)
{
    // A failed maintenance result becomes a DbError, so it leaves through the same catch in main
    // and gives status 1.
    if (!result.ok())
        throw DbError(result.error, result.detail);
}

void run(const QString &path, const QString &action, int count)
{
    // The password comes from the INI file beside the data file, so after a password change the
    // next run reads the new key.
    const QString ini = DataFile::iniPathFor(path);
    const QString password = DataFile::readPassword(ini);
    // compact, backup and new work by path and open no Database here.
    if (action == QLatin1String("compact"))
        return throwIfFailed(DataFileCompactor::compact(path, password));
    if (action == QLatin1String("backup"))
        return throwIfFailed(DataBackup::run(path, password, 3));
    if (action == QLatin1String("new")) {
        FirstUser user;
        user.passwordHash = QStringLiteral("$argon2id$crash");
        // "calidora.mdb" is 12 characters, so cutting 12 leaves the folder with its slash, and the
        // new file becomes FOLDER/fresh.mdb.
        return DataFile::create(path.left(path.size() - 12) + QStringLiteral("fresh.mdb"),
            QStringLiteral("fr3sh"), user);
    }
    Database db;
    db.open(path, password, action == QLatin1String("password"));
    if (action == QLatin1String("password"))
        return throwIfFailed(
            DatabasePasswordChange::change(db, ini, password, QStringLiteral("n3w-key")));
    if (action == QLatin1String("record"))
        return record(db, kItem);
    if (action == QLatin1String("delete"))
        return deleteItem(db, kItem);
    if (action == QLatin1String("undelete"))
        return undelete(db, kItem);
    // Each item in turn is recorded, deleted and put back.
    for (int i = 0; i < count; ++i) {
        // With "loop 9", i runs 0..8, giving item 1,1,1,2,2,2,3,3,3 and step 0,1,2 repeating; for
        // example, i = 4 deletes item 2.
        const long item = 1 + i / 3;
        const int step = i % 3;
        if (step == 0)
            record(db, item);
        else if (step == 1)
            deleteItem(db, item);
        else
            undelete(db, item);
        // The line is flushed at once, so it reaches the pipe even if the process is killed before
        // it exits.
        std::printf("state %s\n", qPrintable(CrashSignature(db)));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Returns 64 when the folder or action is missing, before anything is installed or opened.
    if (arguments.size() < 3)
        return 64;
    // Installed before any database is opened, so every file-system step of the run is counted
    // from the first.
    InstallCrashVfs();
    const QString folder = arguments.at(1);
    cApp settings(folder, folder + QStringLiteral("/user.ini"));
    // The settings become global here and are cleared at the end, before the local object goes out
    // of scope.
    SetApp(&settings);
    settings.setUserFullName(QStringLiteral("Crash Test"));
    int status = 0;
    try {
        run(folder + QStringLiteral("/calidora.mdb"), arguments.at(2),
            arguments.size() > 3 ? arguments.at(3).toInt() : 0);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        status = 1;
    }
    // Printed after failures too; the test reads this count to choose where to kill.
    std::printf("steps %d\n", CrashPoint::count());
    SetApp(nullptr);
    return status;
}
