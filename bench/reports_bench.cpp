// The "Action Items Due" report of about 10k detail rows: read from an encrypted demo data
// file, selected, sorted, grouped, laid out and written to PDF; and the layout and PDF alone
// over rows in memory.
#include "DataFile.h"
#include "Database.h"
#include "DemoData.h"
#include "MemoryRowSource.h"
#include "Report.h"
#include "ReportExporter.h"
#include "ReportLayout.h"
#include "ReportOutput.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// The same password creates the demo file and opens it for every report run, so both uses must
// share this value.
const QString password = QStringLiteral("bench");

QString reportPath()
{
    // When set, the environment variable overrides the source folder built into the benchmark, so
    // the report definition can be found from another location.
    const QString source
        = qEnvironmentVariable("CALIDORA_SOURCE_DIR", QStringLiteral(CALIDORA_BENCH_SOURCE_DIR));
    return QDir(source).filePath(QStringLiteral("resources/reports/Action Items Due.rpt"));
}

QTemporaryDir &workDir()
{
    // A function-local static gives one temporary folder for the whole run. It is created on first
    // use and removed with its contents when the program exits.
    static QTemporaryDir dir;
    return dir;
}

// A demo data file of 11000 items, made once per run.
const QString &dataFile()
{
    // The lambda runs on the first call only, and later calls reuse the path. The first timed
    // iteration that reaches prepare therefore also pays for creating and filling the file.
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("bench.mdb"));
        // The file is created with the password before Database::open, which opens it with that
        // same password.
        DataFile::create(file, password, FirstUser());
        Database db;
        db.open(file, password);
        DemoOptions options;
        options.items = 11000;
        // A fixed today keeps the generated due dates, and so the rows that pass the selection,
        // the same on every run.
        options.today = QDate(2026, 3, 15);
        DemoData::fill(db, options);
        return file;
    }();
    return path;
}

void prepare(Report &report)
{
    // The definition is opened first and then pointed at the generated file and its password, so
    // the run reads the demo data.
    report.open(reportPath());
    report.setLocation(dataFile());
    report.setPassword(password);
    // The far end date lets every undone history row of an active item through, whatever the fixed
    // today, as long as the item's type is not '*'.
    report.setSelectionFormula(
        QStringLiteral("{History.Date Due} <=  Date(2099, 12, 31)  AND IsNull({History.Date Done}) "
                       "AND {ItemMaster.Status} = 'Active' AND {ItemMaster.Item Type} <> '*'"));
    report.setFormulaText(
        QStringLiteral("{@UserSelectedField1}"), QStringLiteral("{ItemMaster.Custodian}"));
    // Rows are grouped under the header "GH" by location in ascending order, and inside a group
    // they are sorted first by due date.
    report.setGroupField(QStringLiteral("GH"), QStringLiteral("{ItemMaster.Location}"),
        Report::Direction::Ascending);
    report.addFirstSortField(QStringLiteral("{History.Date Due}"));
}

void BM_ActionItemsDueToPdf(benchmark::State &state)
{
    const QString pdf = workDir().filePath(QStringLiteral("due.pdf"));
    int rows = 0, pages = 0;
    for (auto _ : state) {
        Report report;
        prepare(report);
        // Both the run and the PDF writing are inside the timed loop, so one iteration covers
        // reading, selecting, sorting, grouping, layout and output.
        const ReportLayout layout(report.run());
        ReportOutput::writePdf(layout, pdf);
        rows = layout.content().recordCount;
        pages = layout.pageCount();
    }
    // The counters report the values of the last iteration.
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ActionItemsDueToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ActionItemsDueRowsOnly(benchmark::State &state)
{
    for (auto _ : state) {
        Report report;
        prepare(report);
        // DoNotOptimize keeps the run's result alive. Without layout or PDF, the gap between this
        // benchmark and the previous one is their cost.
        benchmark::DoNotOptimize(report.run());
    }
}
BENCHMARK(BM_ActionItemsDueRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayoutAndPdfOf10kRowsInMemory(benchmark::State &state)
{
    // The order of these columns must match the order of the values in each row built below.
    const QList<FieldName> columns = {
        { "ItemMaster", "Item No" },
        { "ItemMaster", "Description" },
        { "ItemMaster", "Serial No" },
        { "ItemMaster", "Custodian" },
        { "ItemMaster", "Item Type" },
        { "ItemMaster", "Location" },
        { "ItemMaster", "Status" },
        { "History", "Date Due" },
        { "History", "Date Done" },
    };
    QList<QVector<QVariant>> rows;
    // The modulo values give 40 custodians, 12 locations and due dates spread over 400 days. An
    // empty Date Done leaves every row undone.
    for (int i = 1; i <= 10000; ++i)
        rows.append({ i, QStringLiteral("Digital caliper 0-150 mm, item %1").arg(i),
            QStringLiteral("SN%1").arg(i), QStringLiteral("Custodian %1").arg(i % 40),
            QStringLiteral("Gauge"), QStringLiteral("Location %1").arg(i % 12),
            QStringLiteral("Active"), QDate(2026, 1, 1).addDays(i % 400), QVariant() });
    const QString pdf = workDir().filePath(QStringLiteral("memory.pdf"));
    for (auto _ : state) {
        Report report;
        report.open(reportPath());
        // The in-memory source replaces the data file, and the rows are built outside the loop, so
        // only the run over memory, the layout and the PDF are timed.
        report.setRowSource(std::make_unique<MemoryRowSource>(columns, rows));
        const ReportLayout layout(report.run());
        ReportOutput::writePdf(layout, pdf);
        state.counters["pages"] = layout.pageCount();
    }
}
BENCHMARK(BM_LayoutAndPdfOf10kRowsInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // An unset platform is set to offscreen so the benchmarks run without a display.
    // QGuiApplication still provides the fonts and painting the PDF needs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Initialize takes the benchmark flags out of argc and argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
