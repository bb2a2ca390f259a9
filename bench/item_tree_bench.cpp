// The item tree of the Super Find page on demo files of 10k and 100k items (the files of
// data_bench, made once in /tmp/calidora-bench): grouping by custodian (root and values),
// opening the custodian with the most items, grouping by master items, opening the status
// "Active" (most of the file), and the same item query through the sqlcipher shell. With
// key-word pictures: grouping and opening "Active" with the picture of every item chosen (not
// only of the rows in view), and choosing the picture of every description of the file.
#include "BenchDemoFile.h"
#include "IconHandler.h"
#include "ItemTreeModel.h"
#include "KeyWordImageList.h"
#include "Recordset.h"
#include "SuperFindPage.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <map>

namespace
{

Database &openDemo(int items)
{
    static std::map<int, std::unique_ptr<Database>> open;
    auto &db = open[items];
    if (!db) {
        db = std::make_unique<Database>();
        db->open(BenchDemoFile(items), kBenchPassword);
    }
    return *db;
}

// The custodian with the most items.
QString busiestCustodian(Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT Custodian FROM ItemMaster WHERE Custodian Is Not Null "
                               "GROUP BY Custodian ORDER BY Count(*) DESC"))
        .toString();
}

// Groups the page and opens one value node in the tree view, as a click on its expander does.
long expandValue(SuperFindPage &page, const QString &grouping, const QString &value)
{
    page.groupBy(grouping);
    ItemTreeModel *model = page.model();
    const QModelIndex node = model->find(model->rootIndex(), value);
    page.tvItems()->expand(node);
    return model->rowCount(node);
}

void BM_GroupByCustodian(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    SuperFindPage page(db);
    for (auto _ : state) {
        page.groupBy(QStringLiteral("Custodian"));
        benchmark::DoNotOptimize(page.model()->rowCount(page.model()->rootIndex()));
    }
}

void BM_ExpandBusiestCustodian(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    const QString custodian = busiestCustodian(db);
    SuperFindPage page(db);
    long rows = 0;
    for (auto _ : state)
        rows = expandValue(page, QStringLiteral("Custodian"), custodian);
    state.counters["items"] = double(rows);
}

void BM_GroupByMasterItems(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    SuperFindPage page(db);
    long rows = 0;
    for (auto _ : state) {
        page.groupBy(QStringLiteral("Master Items"));
        rows = page.model()->rowCount(page.model()->rootIndex());
    }
    state.counters["values"] = double(rows);
}

void BM_ExpandStatusActive(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    SuperFindPage page(db);
    long rows = 0;
    for (auto _ : state)
        rows = expandValue(page, QStringLiteral("Status"), QStringLiteral("Active"));
    state.counters["items"] = double(rows);
}

// The key-word pictures of a demo file, loaded once from a working folder of the bench's own.
KeyWordImageList &picturesOf(Database &db)
{
    static QTemporaryDir folder;
    static std::map<Database *, std::unique_ptr<KeyWordImageList>> loaded;
    auto &pictures = loaded[&db];
    if (!pictures) {
        pictures = std::make_unique<KeyWordImageList>();
        IconHandler handler(db, folder.filePath(QString::number(loaded.size())));
        pictures->LoadImageList(handler, true);
    }
    return *pictures;
}

// Opens "Active" with key-word pictures and asks every item node for its picture, as if all
// of them were painted.
void BM_ExpandStatusActiveWithPictures(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    SuperFindPage page(db);
    page.setItemPictures(&picturesOf(db));
    long rows = 0;
    for (auto _ : state) {
        rows = expandValue(page, QStringLiteral("Status"), QStringLiteral("Active"));
        ItemTreeModel *model = page.model();
        const QModelIndex node = model->find(model->rootIndex(), QStringLiteral("Active"));
        for (int i = 0; i < rows; ++i)
            benchmark::DoNotOptimize(model->index(i, 0, node).data(Qt::DecorationRole));
    }
    state.counters["items"] = double(rows);
}

// FindIconIndex over every description of the file.
void BM_FindIconIndexOfEveryDescription(benchmark::State &state)
{
    Database &db = openDemo(int(state.range(0)));
    const KeyWordImageList &pictures = picturesOf(db);
    QStringList descriptions;
    const auto rs = db.openRecordset(
        QStringLiteral("SELECT Description FROM ItemMaster"), RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        descriptions.append(rs->value(0).toString());
    for (auto _ : state) {
        long sum = 0;
        for (const QString &description : descriptions)
            sum += pictures.FindIconIndex(description);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["descriptions"] = double(descriptions.size());
}

// The same item query in the sqlcipher shell (".timer on"), for the ratio.
void BM_Shell_ItemsOfBusiestCustodian(benchmark::State &state)
{
    const QString path = BenchDemoFile(int(state.range(0)));
    const QString custodian = busiestCustodian(openDemo(int(state.range(0))));
    for (auto _ : state) {
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), { path });
        shell.write(QStringLiteral("PRAGMA key='%1';\n.output /dev/null\nSELECT count(*) FROM "
                                   "sqlite_master;\n.timer on\nSELECT \"Item No\", Description "
                                   "FROM ItemMaster WHERE Custodian = '%2' ORDER BY \"Item No\";\n")
                        .arg(kBenchPassword, custodian)
                        .toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QString out
            = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
        const auto match
            = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(out);
        state.SetIterationTime(match.captured(1).toDouble());
    }
}

} // namespace

BENCHMARK(BM_GroupByCustodian)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandBusiestCustodian)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupByMasterItems)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandStatusActive)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandStatusActiveWithPictures)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindIconIndexOfEveryDescription)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shell_ItemsOfBusiestCustodian)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
