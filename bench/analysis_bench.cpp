// The three tests as Begin runs them, and the closure alone, on generated demand data.
// Items are observations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "analysis/closure.h"
#include "analysis/garp.h"
#include "analysis/tsur.h"
#include "analysis/warp.h"
#include "bench/demand_data.h"
#include "core/analysis_state.h"
#include "core/shell_values.h"
#include "platform/headless/headless_platform.h"
#include "platform/services.h"
#include "shell/resources/main_window.h"

namespace kavrel::bench {
namespace {

namespace ids = resources::mainwin;

std::intptr_t quietProcedure(platform::Window&, unsigned, std::uintptr_t, std::intptr_t) {
    return 0;
}

// The headless platform and the main window the tests write their results to.
platform::headless::HeadlessPlatform& session() {
    static platform::headless::HeadlessPlatform ui;
    static bool ready = false;
    if (!ready) {
        platform::install(&ui);
        core::hwnd = platform::createMainWindow(resources::MainWindowTemplate(), quietProcedure);
        ready = true;
    }
    return ui;
}

bool load(benchmark::State& state) {
    session();
    DemandSpec spec;
    spec.observations = static_cast<int>(state.range(0));
    if (loadDemandData(spec))
        return true;
    state.SkipWithError("the blocks could not be obtained");
    return false;
}

// What Begin does around the tests: the panel's lists, the entry lists, the counts.
void beginRun() {
    core::AnalysisState& s = core::state();
    for (int id : {ids::kWarpPairsIJ, ids::kWarpPairsJI, ids::kGarpList})
        core::hwnd->item(id).resetContent();
    s.WarpVioIJBuff.clear();
    s.WarpVioJIBuff.clear();
    s.GarpVioBuff.clear();
    s.numViolationsG = 0;
    s.numViolationsWIJ = 0;
    session().clearRecords();
}

void WholeRun(benchmark::State& state) {
    if (!load(state))
        return;
    for (auto _ : state) {
        beginRun();
        analysis::ComputeWARP();
        analysis::ComputeGARP();
        analysis::ComputeTSUR();
    }
    const core::AnalysisState& s = core::state();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["warp"] = s.numViolationsWIJ;
    state.counters["garp"] = s.numViolationsG;
    state.counters["iter"] = static_cast<double>(s.iter);
}

void Closure(benchmark::State& state) {
    if (!load(state))
        return;
    analysis::ComputeGARP();  // leaves the closed relation; rebuild the direct one
    core::AnalysisState& s = core::state();
    const long n = s.rows;
    std::vector<double> direct(static_cast<std::size_t>(n * n));
    for (long i = 1; i <= n; ++i)
        for (long j = 1; j <= n; ++j)
            direct[static_cast<std::size_t>((i - 1) * n + (j - 1))] =
                core::element(s.ptr_Expenditure, n, i, i) >=
                        core::element(s.ptr_Expenditure, n, i, j)
                    ? 1.0
                    : 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(direct.begin(), direct.end(), s.ptr_M.data());
        state.ResumeTiming();
        analysis::closeRelation(s.ptr_M, n);
        benchmark::DoNotOptimize(s.ptr_M.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(WholeRun)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(Closure)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrel::bench

BENCHMARK_MAIN();
