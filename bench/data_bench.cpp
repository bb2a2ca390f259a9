// Data-store figures on demo files of 10k and 100k items with 10 history rows each, and the
// same queries through the sqlcipher shell for the ratio. The files are made once and kept
// in /tmp/calidora-bench (delete the folder to make them again).
#include "DataFile.h"
#include "Database.h"
#include "DemoData.h"
#include "DueCounts.h"
#include "Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <map>

namespace
{

const QString kPassword = QStringLiteral("bench-pw");

QString demoFile(int items)
{
    const QString folder = QStringLiteral("/tmp/calidora-bench");
    const QString path = QStringLiteral("%1/demo%2.mdb").arg(folder).arg(items);
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    FirstUser user;
    user.passwordHash = QStringLiteral("$argon2id$bench");
    DataFile::create(path, kPassword, user);
    Database db;
    db.open(path, kPassword);
    DemoOptions options;
    options.items = items;
    options.seed = 1;
    options.minHistory = options.maxHistory = 10;
    DemoData::fill(db, options);
    return path;
}

// One open database per file for the whole run.
Database &openDemo(int items)
{
    static std::map<int, std::unique_ptr<Database>> open;
    auto &db = open[items];
    if (!db) {
        db = std::make_unique<Database>();
        db->open(demoFile(items), kPassword);
    }
    return *db;
}

// Milliseconds the shell reports for the last statement of the script (".timer on").
double shellMilliseconds(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), { path });
    shell.write(QStringLiteral("PRAGMA key='%1';\n.output /dev/null\n.timer on\n%2;\n")
                    .arg(kPassword, sql)
                    .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QString out
        = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    const auto matches
        = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).globalMatch(out);
    double seconds = -1;
    for (auto it = matches; it.hasNext();)
        seconds = it.next().captured(1).toDouble();
    return seconds * 1000.0;
}

void runShell(benchmark::State &state, const QString &sql)
{
    const QString path = demoFile(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(shellMilliseconds(path, sql) / 1000.0);
}

const QString kPastDueSql = QStringLiteral(
    "SELECT count(DISTINCT h.\"Item No\") FROM History h WHERE h.\"Date Done\" IS NULL AND "
    "h.\"Date Due\" IS NOT NULL AND h.\"Date Due\" < date('now') AND EXISTS (SELECT 1 FROM "
    "ItemMaster i WHERE i.Status = 'Active' AND i.\"Item No\" = h.\"Item No\") AND NOT EXISTS "
    "(SELECT 1 FROM History l WHERE l.\"Item No\" = h.\"Item No\" AND l.\"Date Done\" IS NULL "
    "AND l.\"Date Due\" >= date('now'))");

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
        rs->moveLast();
        benchmark::DoNotOptimize(rs->recordCount());
    }
}

void BM_FindFirstSerialNo(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    auto rs = db.openRecordset(
        QStringLiteral("SELECT * FROM qryItems ORDER BY [Item No]"), RecordsetType::Dynaset);
    const QString serial
        = db.scalar(QStringLiteral("SELECT [Serial No] FROM ItemMaster WHERE [Item No] = ?"),
                { qint64(state.range(0) - 3) })
              .toString();
    for (auto _ : state) {
        rs->moveFirst();
        rs->findFirst(QStringLiteral("[Serial No] = '%1'").arg(serial));
        benchmark::DoNotOptimize(rs->noMatch());
    }
}

void BM_Shell_Open(benchmark::State &state)
{
    runShell(state, QStringLiteral("SELECT count(*) FROM sqlite_master"));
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
    runShell(state, QStringLiteral("SELECT * FROM qryItems ORDER BY Custodian"));
}
void BM_Shell_FindSerialNo(benchmark::State &state)
{
    runShell(state,
        QStringLiteral("SELECT \"Item No\" FROM ItemMaster WHERE \"Serial No\" = "
                       "(SELECT \"Serial No\" FROM ItemMaster ORDER BY \"Item No\" DESC LIMIT 1)"));
}

} // namespace

#define CALIDORA_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Open) CALIDORA_SIZES;
BENCHMARK(BM_PastDueCount) CALIDORA_SIZES;
BENCHMARK(BM_PastDueViewCount) CALIDORA_SIZES->Iterations(2);
BENCHMARK(BM_ItemHistory) CALIDORA_SIZES;
BENCHMARK(BM_DynasetSortedByCustodian) CALIDORA_SIZES;
BENCHMARK(BM_FindFirstSerialNo) CALIDORA_SIZES;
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
