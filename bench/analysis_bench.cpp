// The three tests as Begin runs them, and the closure alone, on generated demand data.
// Items are observations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "analysis/closure.h"
#include "analysis/garp.h"
#include "analysis/relation.h"
#include "bench/bench_session.h"
#include "core/analysis_state.h"
#include "data/reader.h"
#include "reports/test_run.h"

namespace kavrel::bench {
namespace {

// What Begin does around the tests: the panel's lists, the entry lists, the counts.
void beginRun() {
    reports::StartRun();
    session().clearRecords();
}

// A whole run as Begin makes it; a second argument names the kind of data.
void WholeRun(benchmark::State& state, int kind) {
    if (!loadGenerated(state, kind))
        return;
    for (auto _ : state) {
        beginRun();
        reports::ComputeWARP();
        reports::ComputeGARP();
        reports::ComputeTSUR();
    }
    const core::AnalysisState& s = core::state();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["warp"] = s.numViolationsWIJ;
    state.counters["garp"] = s.numViolationsG;
    state.counters["iter"] = static_cast<double>(s.iter);
}

void Closure(benchmark::State& state) {
    if (!loadGenerated(state))
        return;
    core::AnalysisState& s = core::state();
    const long n = s.rows;
    const std::vector<double> own = analysis::ownExpenditures(s.ptr_Expenditure, n, n);
    for (auto _ : state) {
        state.PauseTiming();
        analysis::directRelation(s.ptr_Expenditure, n, n, own.data(), s.ptr_M);
        state.ResumeTiming();
        analysis::closeBits(s.ptr_M);
        benchmark::DoNotOptimize(s.ptr_M.row(0));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Each step of a run on its own, the steps before it done once: the expenditure matrix,
// WARP, GARP, and Tsur (which reads the GARP run's pairs).
enum class Step { Expenditure, Warp, Garp, Tsur };

template <Step step>
void OneStep(benchmark::State& state) {
    if (!loadGenerated(state, static_cast<int>(state.range(1))))
        return;
    beginRun();
    if (step == Step::Tsur)
        reports::ComputeGARP();
    for (auto _ : state) {
        switch (step) {
            case Step::Expenditure:
                data::FillExpenditure();
                break;
            case Step::Warp:
                state.PauseTiming();
                beginRun();
                state.ResumeTiming();
                reports::ComputeWARP();
                break;
            case Step::Garp:
                state.PauseTiming();
                beginRun();
                state.ResumeTiming();
                reports::ComputeGARP();
                break;
            case Step::Tsur:
                reports::ComputeTSUR();
                break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// n = 100, 500, 2,000 and 10,000 observations of GARP-consistent (1) and random (2) data.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int kind : {1, 2})
        for (int n : {100, 500, 2000, 10000})
            b->Args({n, kind});
    b->Unit(benchmark::kMillisecond);
}

void NoisyRun(benchmark::State& state) {
    WholeRun(state, 0);
}
void Begin(benchmark::State& state) {
    WholeRun(state, static_cast<int>(state.range(1)));
}

BENCHMARK(NoisyRun)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(Begin)->Apply(Sizes);
BENCHMARK_TEMPLATE(OneStep, Step::Expenditure)->Apply(Sizes)->Name("ExpenditureMatrix");
BENCHMARK_TEMPLATE(OneStep, Step::Warp)->Apply(Sizes)->Name("WARP");
BENCHMARK_TEMPLATE(OneStep, Step::Garp)->Apply(Sizes)->Name("GARP");
BENCHMARK_TEMPLATE(OneStep, Step::Tsur)->Apply(Sizes)->Name("Tsur");
BENCHMARK(Closure)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrel::bench

BENCHMARK_MAIN();
