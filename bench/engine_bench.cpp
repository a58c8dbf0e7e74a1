// A data set through the engine: the analysis a panel's subject gets against the full one
// a front end that shows a single data set asks for (the lists, the statistics and the
// summary beside the counts).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/demand_data.h"
#include "engine/subject.h"

namespace kavrel::bench {
namespace {

struct Data {
    std::vector<double> prices, quantities, labels;
};

// Cobb-Douglas demands of one consumer at random prices and incomes, with noise.
Data demandData(int n, int goods) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> price(0.5, 2.0), income(80, 120);
    std::lognormal_distribution<double> noise(0, 0.13);
    const std::vector<double> shares = budgetShares(goods, random);
    Data d;
    for (int i = 0; i < n; ++i) {
        const double m = income(random);
        for (int g = 0; g < goods; ++g) {
            const double p = price(random);
            d.prices.push_back(p);
            d.quantities.push_back(shares[static_cast<std::size_t>(g)] * m / p * noise(random));
        }
        d.labels.push_back(i + 1);
    }
    return d;
}

template <bool Full>
void Analyse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), goods = static_cast<int>(state.range(1));
    const Data d = demandData(n, goods);
    const engine::DataSet data{n, goods, d.prices.data(), d.quantities.data(), d.labels.data()};
    for (auto _ : state) {
        engine::AnalysisResult result =
            Full ? engine::analyseFully(data, {}, 1) : engine::analyse(data, {}, 1);
        benchmark::DoNotOptimize(result);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({10, 3})->Args({20, 5})->Args({200, 6});
}

BENCHMARK_TEMPLATE(Analyse, false)->Name("EngineAnalyse")->Apply(Sizes);
BENCHMARK_TEMPLATE(Analyse, true)->Name("EngineAnalyseFully")->Apply(Sizes);

}  // namespace
}  // namespace kavrel::bench
