// The Tabular page on the 100k-item demo file: from GetItems to a painted grid ready to scroll
// (a new page, and a refill of a page shown before), jumps of the scroll bar to the middle and
// the end, scrolling page by page, and sorts by a click on a heading; with the shell's figures
// for the statements underneath, for the ratio.
#include "BenchDemoFile.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "PrimaryItems.h"
#include "ScriptedUiServices.h"
#include "WidgetBenchMain.h"
#include "cApp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kItems = 100000;

struct Session {
    QTemporaryDir folder;
    cApp settings { folder.path(), folder.path() + QStringLiteral("/user.ini") };
    ScriptedUiServices ui;
    Database db;
    std::unique_ptr<PrimaryItems> items;

    Session()
    {
        SetApp(&settings);
        db.open(BenchDemoFile(kItems), kBenchPassword);
        items = std::make_unique<PrimaryItems>(db);
        items->open(QStringLiteral("Item No"));
    }
};

Session &session()
{
    static Session s;
    return s;
}

std::unique_ptr<ItemsGridPage> newPage()
{
    auto page = std::make_unique<ItemsGridPage>(session().db, *session().items);
    page->resize(1280, 800);
    page->show();
    return page;
}

// What the screen would show now: the page painted once.
void paint(ItemsGridPage &page)
{
    static QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    page.render(&painter);
}

ItemsGridPage &shownPage()
{
    static std::unique_ptr<ItemsGridPage> page = [] {
        auto made = newPage();
        made->GetItems();
        paint(*made);
        return made;
    }();
    return *page;
}

void BM_NewPageGetItemsToPainted(benchmark::State &state)
{
    session();
    for (auto _ : state) {
        auto page = newPage();
        page->GetItems();
        paint(*page);
        benchmark::DoNotOptimize(page->model()->rowCount());
    }
}
BENCHMARK(BM_NewPageGetItemsToPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GetItemsToPainted(benchmark::State &state)
{
    ItemsGridPage &page = shownPage();
    for (auto _ : state) {
        page.GetItems();
        paint(page);
    }
}
BENCHMARK(BM_GetItemsToPainted)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each jump lands on rows not read before, alternating between the middle and the end.
void BM_ScrollJumpMiddleOrEnd(benchmark::State &state)
{
    ItemsGridPage &page = shownPage();
    QScrollBar *bar = page.grid()->verticalScrollBar();
    int jump = 0;
    for (auto _ : state) {
        const int offset = (jump * 997) % 2000;
        bar->setValue(jump % 2 == 0 ? bar->maximum() / 2 + offset : bar->maximum() - offset);
        ++jump;
        paint(page);
    }
}
BENCHMARK(BM_ScrollJumpMiddleOrEnd)->Unit(benchmark::kMillisecond);

// Page Down through rows not read before.
void BM_ScrollPageDown(benchmark::State &state)
{
    ItemsGridPage &page = shownPage();
    QScrollBar *bar = page.grid()->verticalScrollBar();
    bar->setValue(bar->maximum() / 4);
    for (auto _ : state) {
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        paint(page);
    }
}
BENCHMARK(BM_ScrollPageDown)->Unit(benchmark::kMillisecond);

void sortAndPaint(benchmark::State &state, const QString &heading)
{
    ItemsGridPage &page = shownPage();
    const int column = page.model()->column(heading);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        page.sortByColumn(column, order);
        paint(page);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
// Custodian has an index, Model Number none, Date Due is the query's own column.
void BM_SortByCustodian(benchmark::State &state)
{
    sortAndPaint(state, QStringLiteral("Custodian"));
}
void BM_SortByModelNumber(benchmark::State &state)
{
    sortAndPaint(state, QStringLiteral("Model Number"));
}
void BM_SortByDateDue(benchmark::State &state)
{
    sortAndPaint(state, QStringLiteral("Date Due"));
}
BENCHMARK(BM_SortByCustodian)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SortByModelNumber)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SortByDateDue)->Unit(benchmark::kMillisecond)->Iterations(4);

// Milliseconds the shell reports for a statement, the file keyed and read once.
double shellMilliseconds(const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), { BenchDemoFile(kItems) });
    shell.write(QStringLiteral("PRAGMA key='%1';\n.output /dev/null\nSELECT count(*) FROM "
                               "sqlite_master;\n.timer on\n%2;\n")
                    .arg(kBenchPassword, sql)
                    .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QString out
        = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    double seconds = -1;
    auto matches = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).globalMatch(out);
    while (matches.hasNext())
        seconds = matches.next().captured(1).toDouble();
    return seconds * 1000.0;
}

void runShell(benchmark::State &state, const QString &sql)
{
    for (auto _ : state)
        state.SetIterationTime(shellMilliseconds(sql) / 1000.0);
}

// The key list in item order, and the same key list with every row of the query: what a grid
// reading every row up front would pay before its first paint.
void BM_Shell_ItemKeys(benchmark::State &state)
{
    runShell(state, QStringLiteral("SELECT rowid FROM ItemMaster ORDER BY \"Item No\""));
}
void BM_Shell_AllRowsOfTheQuery(benchmark::State &state)
{
    runShell(state, QStringLiteral("SELECT * FROM qryItemMasterWithDueDates"));
}
void BM_Shell_KeysByModelNumber(benchmark::State &state)
{
    runShell(state, QStringLiteral("SELECT rowid FROM ItemMaster ORDER BY \"Model Number\""));
}
void BM_Shell_KeysByDateDue(benchmark::State &state)
{
    runShell(state,
        QStringLiteral("SELECT i.rowid FROM ItemMaster i JOIN qryItemMasterWithDueDates q ON "
                       "q.\"Item No\" = i.\"Item No\" ORDER BY q.\"Date Due\""));
}
BENCHMARK(BM_Shell_ItemKeys)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Shell_AllRowsOfTheQuery)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_Shell_KeysByModelNumber)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_Shell_KeysByDateDue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
