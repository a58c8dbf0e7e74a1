// The exports of a run on generated random data (the most violations): every list's CSV
// text, and the whole XLSX workbook written to a file. Items are the cells of the lists.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_session.h"
#include "exports/csv_file.h"
#include "exports/run_tables.h"
#include "exports/xlsx_file.h"
#include "reports/test_run.h"

namespace kavrel::bench {
namespace {

// Loads random data of state.range(0) observations and runs Begin's tests over them.
bool runOnRandomData(benchmark::State& state) {
    if (!loadGenerated(state, 2))
        return false;
    reports::StartRun();
    reports::RunTests();
    return true;
}

std::int64_t cellsOf(const std::vector<exports::Table>& tables) {
    std::int64_t cells = 0;
    for (const exports::Table& t : tables)
        cells += static_cast<std::int64_t>(t.columns * (t.rows + 1));
    return cells;
}

void ExportCsvTexts(benchmark::State& state) {
    if (!runOnRandomData(state))
        return;
    const std::vector<exports::Table> tables = exports::runTables(std::nullopt);
    for (auto _ : state)
        for (const exports::Table& table : tables) {
            std::string text = exports::csvText(table);
            benchmark::DoNotOptimize(text.data());
        }
    state.SetItemsProcessed(state.iterations() * cellsOf(tables));
}

void ExportWorkbook(benchmark::State& state) {
    if (!runOnRandomData(state))
        return;
    const std::vector<exports::Table> tables = exports::runTables(std::nullopt);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kavrel-bench-export.xlsx";
    for (auto _ : state)
        if (!exports::writeXlsx(file, tables).ok()) {
            state.SkipWithError("the workbook could not be written");
            break;
        }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * cellsOf(tables));
}

BENCHMARK(ExportCsvTexts)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportWorkbook)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrel::bench
