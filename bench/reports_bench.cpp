// The matrix viewer's lines and a matrix file's text on generated demand data: every
// row of an n x n matrix, each line built in full. Items are cells.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "core/analysis_state.h"
#include "core/shell_values.h"
#include "reports/matrix_files.h"
#include "reports/matrix_viewer.h"
#include "resources/matrix_dialog.h"

namespace kavrel::bench {
namespace {

void MatrixView(benchmark::State& state) {
    if (!loadGenerated(state))
        return;
    platform::Window dialog(resources::MatrixTemplate(), core::hwnd, nullptr);
    platform::Control& list = dialog.item(resources::matrix::kList);
    for (auto _ : state) {
        list.resetContent();
        reports::MatrixExpenditures(dialog);
        benchmark::DoNotOptimize(list.items().characters());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void MatrixFileText(benchmark::State& state) {
    if (!loadGenerated(state))
        return;
    platform::Window dialog(resources::MatrixTemplate(), core::hwnd, nullptr);
    reports::MatrixExpenditures(dialog);
    const platform::Control& list = dialog.item(resources::matrix::kList);
    for (auto _ : state) {
        std::string text = reports::matrixFileText(reports::kExpendFile, list);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

BENCHMARK(MatrixView)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixFileText)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrel::bench
