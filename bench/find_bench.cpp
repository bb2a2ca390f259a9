// One step of the find window on the 100k-item demo file: the condition built from what the
// user typed and the search on the main window's item recordset, as a first search (the
// matches are looked for anew) and as a next step over the same condition.
#include "BenchDemoFile.h"
#include "FindCriterion.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "ScriptedUiServices.h"
#include "cApp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

struct Session {
    QTemporaryDir folder;
    cApp settings { folder.path(), folder.path() + QStringLiteral("/user.ini") };
    ScriptedUiServices ui;
    Database db;
    PrimaryItems items { db };

    Session()
    {
        SetApp(&settings);
        db.open(BenchDemoFile(100000), kBenchPassword);
        items.open(QStringLiteral("Item No"));
    }
};

Session &session()
{
    static Session s;
    return s;
}

QString criteria(const QString &column, const QString &op, const QString &expression)
{
    Recordset &rs = *session().items.rs();
    return FindCriterion::build(rs.fieldDef(rs.fieldIndex(column)), op, expression).value();
}

// A new condition each time: the search runs on the data file.
void BM_FindStep_NewCondition(
    benchmark::State &state, const char *column, const char *op, QStringList expressions)
{
    Recordset &rs = *session().items.rs();
    int i = 0;
    for (auto _ : state) {
        rs.findNext(criteria(QString::fromLatin1(column), QString::fromLatin1(op),
            expressions[i++ % expressions.size()]));
        if (rs.noMatch())
            rs.moveFirst();
        benchmark::DoNotOptimize(rs.noMatch());
    }
}
BENCHMARK_CAPTURE(BM_FindStep_NewCondition, DescriptionLike, "Description", "Like",
    { QStringLiteral("gauge"), QStringLiteral("meter") })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindStep_NewCondition, DescriptionEquals, "Description", "=",
    { QStringLiteral("pressure gauge"), QStringLiteral("clamp meter") })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindStep_NewCondition, ItemNoAtLeast, "Item No",
    ">=", { QStringLiteral("50000"), QStringLiteral("50001") })
    ->Unit(benchmark::kMillisecond);

// Next, Next, ... over the same condition, as the user steps through the matches.
void BM_FindStep_Next(benchmark::State &state)
{
    Recordset &rs = *session().items.rs();
    const QString gauge
        = criteria(QStringLiteral("Description"), QStringLiteral("Like"), QStringLiteral("gauge"));
    rs.moveFirst();
    for (auto _ : state) {
        rs.findNext(gauge);
        if (rs.noMatch())
            rs.moveFirst();
        benchmark::DoNotOptimize(rs.noMatch());
    }
}
BENCHMARK(BM_FindStep_Next)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
