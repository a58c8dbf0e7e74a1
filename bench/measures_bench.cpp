// The measures on generated demand data (0 noisy demand, 1 GARP-consistent, 2 random):
// the efficiency index of each axiom, the three counts at an efficiency, the money pump
// index, the Houtman-Maks and Varian indices, and the power.
// Items are observations.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_session.h"
#include "core/analysis_state.h"
#include "measures/ccei.h"
#include "measures/houtman_maks.h"
#include "measures/money_pump.h"
#include "measures/power.h"
#include "measures/varian.h"

namespace kavrel::bench {
namespace {

measures::Demand loadedDemand() {
    return measures::demandOf(core::state());
}

void Ccei(benchmark::State& state, measures::Axiom axiom) {
    if (!loadGenerated(state, static_cast<int>(state.range(1))))
        return;
    const measures::Demand d = loadedDemand();
    double index = 0;
    for (auto _ : state) {
        const double found = measures::ccei(axiom, d);
        benchmark::DoNotOptimize(found);
        index = found;
    }
    state.counters["index"] = index;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void AtEfficiency(benchmark::State& state) {
    if (!loadGenerated(state, static_cast<int>(state.range(1))))
        return;
    const measures::Demand d = loadedDemand();
    for (auto _ : state) {
        const measures::AxiomCounts counts = measures::violationsAt(d, 0.95);
        benchmark::DoNotOptimize(counts);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MoneyPump(benchmark::State& state) {
    if (!loadGenerated(state, static_cast<int>(state.range(1))))
        return;
    const measures::Demand d = loadedDemand();
    measures::MoneyPump pump;
    for (auto _ : state) {
        pump = measures::moneyPump(d, 60);
        benchmark::DoNotOptimize(pump);
    }
    state.counters["min"] = pump.min;
    state.counters["max"] = pump.max;
    state.counters["exact"] = pump.exact ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The indices solved as integer programs, within a minute each: once, for they are slow
// where the data violate much.
void HoutmanMaks(benchmark::State& state) {
    if (!loadGenerated(state, static_cast<int>(state.range(1))))
        return;
    const measures::Demand d = loadedDemand();
    measures::HoutmanMaks hm;
    for (auto _ : state) {
        hm = measures::houtmanMaks(d, 60);
        benchmark::DoNotOptimize(hm);
    }
    state.counters["kept"] = static_cast<double>(hm.kept);
    state.counters["exact"] = hm.exact ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Varian(benchmark::State& state) {
    if (!loadGenerated(state, static_cast<int>(state.range(1))))
        return;
    const measures::Demand d = loadedDemand();
    measures::VarianIndex v;
    for (auto _ : state) {
        v = measures::varianIndex(d, 60);
        benchmark::DoNotOptimize(v);
    }
    state.counters["index"] = v.index;
    state.counters["exact"] = v.exact ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1,000 draws on noisy demand.
void Power(benchmark::State& state) {
    if (!loadGenerated(state, 0))
        return;
    const measures::Demand d = loadedDemand();
    double power = 0;
    for (auto _ : state) {
        const measures::Power drawn = measures::bronarsPower(d, 1000, 1);
        benchmark::DoNotOptimize(drawn);
        power = drawn.bronars;
    }
    state.counters["power"] = power;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 2})
        for (int n : {100, 1000, 2000})
            b->Args({n, kind});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(Ccei, GARP, measures::Axiom::Garp)->Apply(Sizes);
BENCHMARK_CAPTURE(Ccei, WARP, measures::Axiom::Warp)->Apply(Sizes);
BENCHMARK_CAPTURE(Ccei, SARP, measures::Axiom::Sarp)->Apply(Sizes);
BENCHMARK(AtEfficiency)->Apply(Sizes);
BENCHMARK(MoneyPump)->Apply(Sizes);
BENCHMARK(HoutmanMaks)->Apply(Sizes)->Iterations(1);
BENCHMARK(Varian)->Apply(Sizes)->Iterations(1);
BENCHMARK(Power)->Arg(20)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace kavrel::bench
