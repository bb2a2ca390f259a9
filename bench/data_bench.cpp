// Data-store figures on demo files of 10k and 100k items with 10 history rows each, and the
// same queries through the sqlcipher shell for the ratio. The files are made once and kept
// in /tmp/calidora-bench (delete the folder to make them again).
#include "BenchDemoFile.h"
#include "DataFile.h"
#include "Database.h"
#include "DemoData.h"
#include "DueCounts.h"
#include "Recordset.h"
#include "cApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace
{

const QString kPassword = kBenchPassword;

QString demoFile(int items)
{
    return BenchDemoFile(items);
}

// One open database per file for the whole run.
Database &openDemo(int items)
{
    // One entry per item count, so the 10k and 100k files are each opened at most once and stay
    // open until the program ends.
    static std::map<int, std::unique_ptr<Database>> open;
    auto &db = open[items];
    if (!db) {
        db = std::make_unique<Database>();
        db->open(demoFile(items), kPassword);
    }
    return *db;
}

// Milliseconds the shell reports for the statement (".timer on"), the file already keyed and
// read once, as a program's open database is.
double shellMilliseconds(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), { path });
    // The key is given first, and ".output /dev/null" drops the rows printed. The sqlite_master
    // read then decrypts the file before ".timer on", so the reported time covers only the
    // statement.
    shell.write(QStringLiteral("PRAGMA key='%1';\n.output /dev/null\nSELECT count(*) FROM "
                               "sqlite_master;\n.timer on\n%2;\n")
                    .arg(kPassword, sql)
                    .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QString out
        = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    const auto matches
        = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).globalMatch(out);
    // If no "Run Time" line is found, seconds stays -1 and the function returns -1000. Otherwise
    // the last match is used, and it comes from the statement written after ".timer on".
    double seconds = -1;
    for (auto it = matches; it.hasNext();)
        seconds = it.next().captured(1).toDouble();
    return seconds * 1000.0;
}

// SetIterationTime takes seconds, hence the division by 1000. These figures replace the wall clock
// only where the benchmark is registered with UseManualTime.
void runShell(benchmark::State &state, const QString &sql)
{
    const QString path = demoFile(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(shellMilliseconds(path, sql) / 1000.0);
}

// Counts distinct items that are Active, have an undone history row due before today, and have no
// undone row due today or later.
const QString kPastDueSql = QStringLiteral(
    "SELECT count(DISTINCT h.\"Item No\") FROM History h WHERE h.\"Date Done\" IS NULL AND "
    "h.\"Date Due\" IS NOT NULL AND h.\"Date Due\" < date('now') AND EXISTS (SELECT 1 FROM "
    "ItemMaster i WHERE i.Status = 'Active' AND i.\"Item No\" = h.\"Item No\") AND NOT EXISTS "
    "(SELECT 1 FROM History l WHERE l.\"Item No\" = h.\"Item No\" AND l.\"Date Done\" IS NULL "
    "AND l.\"Date Due\" >= date('now'))");

// Each iteration makes a new Database, opens it and reads userVersion. The object is destroyed
// when the iteration ends, so every iteration pays a full open.
void BM_Open(benchmark::State &state)
{
    const QString path = demoFile(int(state.range(0)));
    for (auto _ : state) {
        Database db;
        db.open(path, kPassword);
        benchmark::DoNotOptimize(db.userVersion());
    }
}

void BM_PastDueCount(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    // Today is read once, so every iteration asks the same question.
    const QDate today = QDate::currentDate();
    for (auto _ : state)
        benchmark::DoNotOptimize(DueCounts::dueBefore(db, today));
}

void BM_PastDueViewCount(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(QStringLiteral(
            "SELECT Count([Item No]) AS CountPastDue FROM qryPastDue WHERE [Date Due] < Date()")));
}

// The item number walks through the file so that each iteration reads another item's history. With
// 10000 items: 1, then (1 + 7919) % 10000 + 1 = 7921, then (7921 + 7919) % 10000 + 1 = 5841. The
// result always stays within 1..items.
void BM_ItemHistory(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    long item = 1;
    for (auto _ : state) {
        auto rs = db.openRecordset(
            QStringLiteral("SELECT * FROM History WHERE [Item No] = %1 ORDER BY [Date Due]")
                .arg(item),
            RecordsetType::Dynaset);
        for (; !rs->eof(); rs->moveNext())
            benchmark::DoNotOptimize(rs->value(1));
        item = (item + 7919) % state.range(0) + 1;
    }
}

void BM_DynasetSortedByCustodian(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    for (auto _ : state) {
        auto rs = db.openRecordset(
            QStringLiteral("SELECT * FROM qryItems ORDER BY Custodian"), RecordsetType::Dynaset);
        // Timed together are the open of the sorted dynaset, a move to its last row and the record
        // count.
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
    }
}

// Each search looks for another item of the last half, so that no answer is reused.
void BM_FindFirstSerialNo(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    // The dynaset is opened once, before the loop. Each iteration rewinds it with moveFirst, so
    // every findFirst starts from the top.
    auto rs = db.openRecordset(
        QStringLiteral("SELECT * FROM qryItems ORDER BY [Item No]"), RecordsetType::Dynaset);
    QStringList serials;
    auto list = db.openRecordset(
        QStringLiteral("SELECT [Serial No] FROM ItemMaster WHERE [Item No] > %1 ORDER BY [Item No]")
            .arg(state.range(0) / 2),
        RecordsetType::Snapshot);
    // Up to 64 serial numbers are taken from items past the middle, in item order. Iteration n
    // searches for serials[n % size], so the searches cycle through them.
    for (int n = 0; n < 64 && !list->eof(); ++n, list->moveNext())
        serials.append(list->value(0).toString());
    int next = 0;
    for (auto _ : state) {
        rs->moveFirst();
        rs->findFirst(QStringLiteral("[Serial No] = '%1'").arg(serials[next++ % serials.size()]));
        if (rs->noMatch())
            state.SkipWithError("serial number not found");
    }
}

// What the main window pays on a move between items when nothing has changed.
void BM_UpdatePastDueCountUnchanged(benchmark::State &state)
{
    // The settings object and its folder are static, so both sizes share them. SetApp makes them
    // the settings the counter's update works with.
    static QTemporaryDir folder;
    static cApp settings(folder.path(), folder.path() + QStringLiteral("/user.ini"));
    SetApp(&settings);
    Database &db = openDemo(int(state.range(0)));
    PastDueCount counter;
    // The untimed first update leaves the count current, so the timed updates meet an unchanged
    // file.
    counter.update(db);
    for (auto _ : state) {
        counter.update(db);
        benchmark::DoNotOptimize(settings.PastDueCount());
    }
}

// This keeps the sqlite_master read inside the timer. It has no ".output /dev/null", searches only
// standard output, and passes the reported seconds straight to SetIterationTime.
void BM_Shell_Open(benchmark::State &state)
{
    // The first read keys the file: the figure of an open.
    const QString path = demoFile(int(state.range(0)));
    for (auto _ : state) {
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), { path });
        shell.write(
            QStringLiteral("PRAGMA key='%1';\n.timer on\nSELECT count(*) FROM sqlite_master;\n")
                .arg(kPassword)
                .toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        const auto match
            = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(out);
        state.SetIterationTime(match.captured(1).toDouble());
    }
}
void BM_Shell_PastDueCount(benchmark::State &state)
{
    runShell(state, kPastDueSql);
}
void BM_Shell_ItemHistory(benchmark::State &state)
{
    runShell(state,
        QStringLiteral("SELECT * FROM History WHERE \"Item No\" = 4242 ORDER BY \"Date Due\""));
}
void BM_Shell_SortedByCustodian(benchmark::State &state)
{
    // The dynaset keeps the keys of its rows in order.
    runShell(state, QStringLiteral("SELECT \"Item No\" FROM ItemMaster ORDER BY Custodian"));
}
void BM_Shell_FindSerialNo(benchmark::State &state)
{
    // The inner query picks the serial number of the highest Item No, so the search goes for the
    // last item.
    runShell(state,
        QStringLiteral("SELECT \"Item No\" FROM ItemMaster WHERE \"Serial No\" = "
                       "(SELECT \"Serial No\" FROM ItemMaster ORDER BY \"Item No\" DESC LIMIT 1)"));
}

} // namespace

// Every benchmark below runs once on the 10k file and once on the 100k file, and reports in
// milliseconds.
#define CALIDORA_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Open) CALIDORA_SIZES;
BENCHMARK(BM_PastDueCount) CALIDORA_SIZES;
// Only two iterations of this count are run for each size.
BENCHMARK(BM_PastDueViewCount) CALIDORA_SIZES->Iterations(2);
BENCHMARK(BM_ItemHistory) CALIDORA_SIZES;
BENCHMARK(BM_DynasetSortedByCustodian) CALIDORA_SIZES;
BENCHMARK(BM_FindFirstSerialNo) CALIDORA_SIZES;
BENCHMARK(BM_UpdatePastDueCountUnchanged) CALIDORA_SIZES;
// With UseManualTime, the times given through SetIterationTime replace the wall clock, so the
// start of the shell process is not counted. Three iterations are run for each size.
BENCHMARK(BM_Shell_Open) CALIDORA_SIZES->UseManualTime()->Iterations(3);
BENCHMARK(BM_Shell_PastDueCount) CALIDORA_SIZES->UseManualTime()->Iterations(3);
BENCHMARK(BM_Shell_ItemHistory) CALIDORA_SIZES->UseManualTime()->Iterations(3);
BENCHMARK(BM_Shell_SortedByCustodian) CALIDORA_SIZES->UseManualTime()->Iterations(3);
BENCHMARK(BM_Shell_FindSerialNo) CALIDORA_SIZES->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
