// The add-item wizard's clone grid on the 100k-item demo file: from Clone to a painted grid,
// and one narrowing of it as a letter is typed into its box.
#include "BenchDemoFile.h"
#include "CloneItemsModel.h"
#include "ScriptedUiServices.h"
#include "WidgetBenchMain.h"
#include "cApp.h"
#include "frmWizard.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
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

    Session()
    {
        SetApp(&settings);
        db.open(BenchDemoFile(kItems), kBenchPassword);
    }
};

Session &session()
{
    static Session s;
    return s;
}

void paint(QWidget &window)
{
    static QImage canvas(700, 520, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    window.render(&painter);
}

// A new wizard each time: the Clone button pressed, the grid read and painted.
void BM_CloneGridOpenedAndPainted(benchmark::State &state)
{
    session();
    for (auto _ : state) {
        state.PauseTiming();
        auto wizard = std::make_unique<frmWizard>(session().db);
        wizard->show();
        state.ResumeTiming();
        wizard->cmdClone_Click();
        paint(*wizard);
        benchmark::DoNotOptimize(wizard->cloneModel()->rowCount());
    }
}
BENCHMARK(BM_CloneGridOpenedAndPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

// Typing into the box: the first letter looks at every item, the next ones narrow.
void BM_CloneGridNarrowedAsTyped(benchmark::State &state)
{
    frmWizard wizard(session().db);
    wizard.show();
    wizard.cmdClone_Click();
    for (auto _ : state) {
        wizard.txtCloneFilter->clear();
        for (const QChar c : QStringLiteral("cal"))
            wizard.txtCloneFilter->insert(QString(c));
        paint(wizard);
        benchmark::DoNotOptimize(wizard.cloneModel()->rowCount());
    }
}
BENCHMARK(BM_CloneGridNarrowedAsTyped)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
