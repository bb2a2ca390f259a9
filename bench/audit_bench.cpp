// Audit trail viewer figures on a data file of 100k audit rows: the time from a changed choice
// to a grid ready to show its first screen of rows. The file is made once and kept in
// /tmp/calidora-bench (delete it to make it again).
#include "AuditFilter.h"
#include "AuditTrailModel.h"
#include "BatchInserter.h"
#include "DataFile.h"
#include "Database.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// The password every benchmark file here is made with and opened with.
const QString kPassword = QStringLiteral("bench-pw");
const int kRows = 100000;

// The file is built only when it is missing; an existing file is returned as it is, even if it was
// made with other rows or another count.
QString auditFile()
{
    const QString folder = QStringLiteral("/tmp/calidora-bench");
    const QString path = folder + QStringLiteral("/audit100k.mdb");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    FirstUser user;
    user.passwordHash = QStringLiteral("$argon2id$bench");
    DataFile::create(path, kPassword, user);
    Database db;
    db.open(path, kPassword);
    const QStringList actions = { "Add", "Edit", "Delete", "Undele" };
    const QStringList tables = { "ItemMaster", "History", "Location", "Custodian", "UserList" };
    // One transaction holds all 100k inserts. The braces below end the inserter's life before the
    // commit at the end.
    Transaction t(db);
    {
        BatchInserter rows(db, QStringLiteral("Audit Trail"),
            { "Action", "Time Stamp", "Full Name", "Table Name", "Record ID", "Field Name",
                "Old Value", "New Value", "History ID" });
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i) {
            // Row i is stamped i × 900 seconds (15 minutes) after the start, so 100k rows span
            // about 1042 days.
            const QString stamp = start.addSecs(qint64(i) * 900).toString("yyyy-MM-dd HH:mm:ss");
            // Worked row i = 6: action "Delete" (6 % 4 = 2), "User 6", table "History" (6 % 5 =
            // 1), Record ID 7, old value "~7~old value 6~x", new value "new value 42", and History
            // ID 6. History ID is nonzero only when i % 5 == 1, which is exactly the rows given
            // table "History".
            rows.add({ actions.at(i % 4), stamp, QStringLiteral("User %1").arg(i % 7),
                tables.at(i % 5), QString::number(1 + i % 10000), QStringLiteral("Description"),
                QStringLiteral("~%1~old value %2~x").arg(1 + i % 10000).arg(i),
                QStringLiteral("new value %1").arg(i * 7), i % 5 == 1 ? i : 0 });
        }
    }
    t.commit();
    return path;
}

// The database is opened once, on the first call, and kept for the whole run, so no benchmark
// times the open.
Database &openFile()
{
    static std::unique_ptr<Database> db;
    if (!db) {
        db = std::make_unique<Database>();
        db->open(auditFile(), kPassword);
    }
    return *db;
}

// The date range reaches well past both ends of the generated stamps, so it leaves every row in.
AuditFilter wide(AuditFilter::Action action)
{
    AuditFilter f;
    f.action = action;
    f.between = QDate(2001, 1, 1);
    f.andDate = QDate(2030, 1, 1);
    return f;
}

// Loads the grid's model and reads its first screen (40 rows of every column).
void loadScreen(benchmark::State &state, const AuditFilter &filter)
{
    Database &db = openFile();
    AuditTrailModel model(db);
    // The statement is built before the loop, so only the load and the reading of cells are timed.
    const QString sql = filter.statement();
    for (auto _ : state) {
        model.load(sql);
        // The min keeps the loop within the model when a filter leaves fewer than 40 rows.
        for (int r = 0; r < std::min(40, model.rowCount()); ++r) {
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
        }
        state.counters["rows"] = model.rowCount();
    }
}

void BM_AuditAllRecords(benchmark::State &state)
{
    loadScreen(state, wide(AuditFilter::Action::All));
}

void BM_AuditDeletions(benchmark::State &state)
{
    loadScreen(state, wide(AuditFilter::Action::Deletions));
}

void BM_AuditTwoTables(benchmark::State &state)
{
    AuditFilter f = wide(AuditFilter::Action::All);
    // In the generated rows these two names are the tables of rows with i % 5 equal to 0 or 1.
    f.tables = { "ItemMaster", "History" };
    loadScreen(state, f);
}

void BM_AuditOldValueContains(benchmark::State &state)
{
    AuditFilter f = wide(AuditFilter::Action::All);
    // Old values read "old value <i>", so "value 99" occurs in rows where i starts with 99: 99,
    // 990–999, 9900–9999 and 99000–99999, which is 1111 rows.
    f.oldContains = QStringLiteral("value 99");
    loadScreen(state, f);
}

void BM_AuditItemNumber(benchmark::State &state)
{
    AuditFilter f = wide(AuditFilter::Action::All);
    f.tables = { "ItemMaster", "History" };
    // Record ID 4242 comes from i % 10000 == 4241, that is 10 rows (i = 4241, 14241, …, 94241).
    // Each of them has i % 5 == 1, so all have table History.
    f.itemNo = 4242;
    loadScreen(state, f);
}

void BM_AuditOneMonth(benchmark::State &state)
{
    AuditFilter f = wide(AuditFilter::Action::Edits);
    // Stamps come 96 a day, and a quarter of them carry the action "Edit" (i % 4 == 1).
    f.between = QDate(2025, 3, 1);
    f.andDate = QDate(2025, 3, 31);
    loadScreen(state, f);
}

} // namespace

BENCHMARK(BM_AuditAllRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditDeletions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditTwoTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditOldValueContains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditItemNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditOneMonth)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
