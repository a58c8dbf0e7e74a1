// The measures on generated demand data (0 noisy demand, 1 GARP-consistent, 2 random):
// the efficiency index of each axiom, the three counts at an efficiency, the money pump
// index, the Houtman-Maks and Varian indices, and the power.
// Items are observations.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"
#include "core/analysis_state.h"
#include "measures/axioms.h"
#include "measures/ccei.h"
#include "measures/houtman_maks.h"
#include "measures/money_pump.h"
#include "measures/power.h"
#include "measures/varian.h"

namespace kavrel::bench {
namespace {

// Times measure(d) over the data of `kind`, then shows what report(state, value) takes of
// the last value.
template <typename Measure, typename Report>
void timeMeasure(benchmark::State& state, int kind, Measure measure, Report report) {
    if (!loadGenerated(state, kind))
        return;
    const measures::Demand d = measures::demandOf(core::state());
    decltype(measure(d)) value{};
    for (auto _ : state) {
        value = measure(d);
        benchmark::DoNotOptimize(value);
    }
    report(state, value);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

int kindOf(const benchmark::State& state) {
    return static_cast<int>(state.range(1));
}

void Ccei(benchmark::State& state, measures::Axiom axiom) {
    timeMeasure(
        state, kindOf(state), [&](const measures::Demand& d) { return measures::ccei(axiom, d); },
        [](benchmark::State& s, double index) { s.counters["index"] = index; });
}

void AtEfficiency(benchmark::State& state) {
    timeMeasure(
        state, kindOf(state),
        [](const measures::Demand& d) { return measures::violationsAt(d, 0.95); },
        [](benchmark::State&, const measures::AxiomCounts&) {});
}

void MoneyPump(benchmark::State& state) {
    timeMeasure(
        state, kindOf(state),
        [](const measures::Demand& d) {
            return measures::moneyPump(d, {measures::kDefaultPumpWork, 60});
        },
        [](benchmark::State& s, const measures::MoneyPump& pump) {
            s.counters["min"] = pump.min;
            s.counters["max"] = pump.max;
            s.counters["exact"] = pump.exact ? 1 : 0;
        });
}

// The indices solved as integer programs, within the default work and a minute each: once, for they
// are slow where the data violate much.
void HoutmanMaks(benchmark::State& state) {
    timeMeasure(
        state, kindOf(state),
        [](const measures::Demand& d) {
            return measures::houtmanMaks(d, {measures::kDefaultWork, 60});
        },
        [](benchmark::State& s, const measures::HoutmanMaks& hm) {
            s.counters["kept"] = static_cast<double>(hm.kept);
            s.counters["exact"] = hm.exact ? 1 : 0;
            s.counters["work"] = static_cast<double>(hm.work);
            s.counters["rounds"] = static_cast<double>(hm.rounds);
        });
}

void Varian(benchmark::State& state) {
    timeMeasure(
        state, kindOf(state),
        [](const measures::Demand& d) {
            return measures::varianIndex(d, {measures::kDefaultWork, 60});
        },
        [](benchmark::State& s, const measures::VarianIndex& v) {
            s.counters["index"] = v.index;
            s.counters["exact"] = v.exact ? 1 : 0;
            s.counters["work"] = static_cast<double>(v.work);
            s.counters["rounds"] = static_cast<double>(v.rounds);
        });
}

// 1,000 draws on noisy demand.
void Power(benchmark::State& state) {
    timeMeasure(
        state, 0, [](const measures::Demand& d) { return measures::bronarsPower(d, 1000, 1); },
        [](benchmark::State& s, const measures::Power& p) { s.counters["power"] = p.bronars; });
}

// One check at e = 1 of a data set of a panel subject's size, on one word a row
// (measures/small_relation.h), as each step of an index's search makes it.
void SmallHolds(benchmark::State& state, measures::Axiom axiom) {
    if (!loadGenerated(state, kindOf(state)))
        return;
    const measures::Demand d = measures::demandOf(core::state());
    const std::vector<std::ptrdiff_t> classes = measures::bundleClasses(d);
    bool holds = false;
    for (auto _ : state) {
        holds = measures::holdsAt(axiom, d, 1.0, classes);
        benchmark::DoNotOptimize(holds);
    }
    state.counters["holds"] = holds ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The three indices of such a data set at once, as a panel's subject gets them.
void CceiOfEach(benchmark::State& state) {
    timeMeasure(
        state, kindOf(state), [](const measures::Demand& d) { return measures::cceiOfEach(d); },
        [](benchmark::State& s, const measures::CceiIndices& each) {
            s.counters["garp"] = each.garp;
            s.counters["warp"] = each.warp;
            s.counters["sarp"] = each.sarp;
        });
}

void SmallSizes(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 2})
        for (int n : {20, 64})
            b->Args({n, kind});
    b->Unit(benchmark::kMicrosecond);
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
BENCHMARK_CAPTURE(SmallHolds, GARP, measures::Axiom::Garp)->Apply(SmallSizes);
BENCHMARK_CAPTURE(SmallHolds, WARP, measures::Axiom::Warp)->Apply(SmallSizes);
BENCHMARK_CAPTURE(SmallHolds, SARP, measures::Axiom::Sarp)->Apply(SmallSizes);
BENCHMARK(CceiOfEach)->Apply(SmallSizes);
BENCHMARK(Power)->Arg(20)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace kavrel::bench
