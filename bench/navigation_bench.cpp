// The main window on the 100k-item demo file: loading it, a move to the next item with
// everything the window refreshes, a jump by the record slider and a new sort order.
#include "BenchDemoFile.h"
#include "PrimaryItems.h"
#include "ScriptedUiServices.h"
#include "WidgetBenchMain.h"
#include "cApp.h"
#include "frmCalidora.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

struct Session {
    QTemporaryDir folder;
    cApp settings { folder.path(), folder.path() + QStringLiteral("/user.ini") };
    ScriptedUiServices ui;
    Database db;

    // SetApp comes first so that the settings written below, and the later open, use this
    // session's settings. These settings point at the 100k demo file's folder and name, turn
    // FirstUse off and set the Administrator level.
    Session()
    {
        SetApp(&settings);
        const QString path = BenchDemoFile(100000);
        settings.setDataPath(QFileInfo(path).absolutePath());
        settings.setDataFile(QFileInfo(path).fileName());
        settings.setCompanyName(QStringLiteral("Bench"));
        settings.SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        settings.setUserSecurityLevel(QStringLiteral("Administrator"));
        db.open(path, kBenchPassword);
    }
};

// The session is made on first use and kept until the program ends. All benchmarks here share it.
Session &session()
{
    static Session s;
    return s;
}

// One window, loaded once and kept for the whole run. The benchmarks below share it, so each one
// starts from the position and sort order the previous one left.
frmCalidora &window()
{
    static frmCalidora *w = [] {
        auto *made = new frmCalidora(&session().db);
        made->load();
        return made;
    }();
    return *w;
}

void BM_LoadMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        // A new window is made and loaded in each iteration and destroyed when the iteration ends.
        frmCalidora w(&session().db);
        w.load();
        benchmark::DoNotOptimize(w.currentItem());
    }
}
BENCHMARK(BM_LoadMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MoveNextAndRefresh(benchmark::State &state)
{
    frmCalidora &w = window();
    // One call with 0 comes before the timed calls with 1, and is not timed.
    w.cmdMove_Click(0);
    for (auto _ : state) {
        w.cmdMove_Click(1);
        benchmark::DoNotOptimize(w.currentItem());
    }
}
BENCHMARK(BM_MoveNextAndRefresh)->Unit(benchmark::kMillisecond);

void BM_SliderJump(benchmark::State &state)
{
    frmCalidora &w = window();
    long position = 1;
    for (auto _ : state) {
        // The position stays within 1..100000. Starting from 1: 7919 % 100000 + 1 = 7920, then
        // 7920 × 7919 = 62718480, and 62718480 % 100000 + 1 = 18481.
        position = (position * 7919) % 100000 + 1;
        w.Slider1_Scroll(position);
    }
}
BENCHMARK(BM_SliderJump)->Unit(benchmark::kMillisecond);

void BM_SortByCustodian(benchmark::State &state)
{
    frmCalidora &w = window();
    for (auto _ : state) {
        w.cboSortBy()->setCurrentText(QStringLiteral("Custodian"));
        // FillPrimaryRS is called directly, so every iteration refills, even when the combo box
        // already shows Custodian from the iteration before.
        w.FillPrimaryRS();
    }
}
BENCHMARK(BM_SortByCustodian)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
