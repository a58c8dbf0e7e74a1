#include "measures/power.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/block.h"
#include "core/parallel.h"
#include "measures/axioms.h"

namespace kavrel::measures {
namespace {

// SplitMix64: a small generator whose every state gives well mixed numbers, so that a
// draw's own generator can start from the seed and the draw's number.
class Random {
  public:
    explicit Random(std::uint64_t state) : state_(state) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in (0, 1].
    double open() { return (static_cast<double>(next() >> 11) + 1) * 0x1.0p-53; }

  private:
    std::uint64_t state_;
};

// quantity[g] = share[g] / sum * budget / price[g], or 0 where the price is not positive
// (a NaN price too): two goods at a time where the processor divides two doubles in one
// instruction, each lane rounded as the same operations one at a time are.
void spend(const double* share, double sum, double budget, const double* price,
           std::ptrdiff_t goods, double* quantity) {
    std::ptrdiff_t g = 0;
#if defined(__SSE2__)
    const __m128d sums = _mm_set1_pd(sum), budgets = _mm_set1_pd(budget);
    for (; g + 2 <= goods; g += 2) {
        const __m128d prices = _mm_loadu_pd(price + g);
        const __m128d spent =
            _mm_div_pd(_mm_mul_pd(_mm_div_pd(_mm_loadu_pd(share + g), sums), budgets), prices);
        _mm_storeu_pd(quantity + g, _mm_and_pd(_mm_cmpgt_pd(prices, _mm_setzero_pd()), spent));
    }
#endif
    for (; g < goods; ++g)
        quantity[g] = price[g] > 0 ? share[g] / sum * budget / price[g] : 0.0;
}

// The generator of draw k of `seed`.
Random drawRandom(std::uint64_t seed, std::int64_t k) {
    return Random(Random(seed ^ (static_cast<std::uint64_t>(k) * 0xd1b54a32d192ed03ULL)).next());
}

// The next observation's bundle of a draw (`goods` values at `quantity`): shares of its
// budget from the flat Dirichlet distribution (exponential draws divided by their sum),
// each spent on its good at the observation's price.
void drawBundle(Random& random, std::vector<double>& shares, double budget, const double* price,
                double* quantity) {
    double sum = 0;
    for (double& share : shares)
        sum += share = -std::log(random.open());
    if (sum == 0) {  // every draw was exactly 1: equal shares
        std::fill(shares.begin(), shares.end(), 1.0);
        sum = static_cast<double>(shares.size());
    }
    spend(shares.data(), sum, budget, price, static_cast<std::ptrdiff_t>(shares.size()), quantity);
}

// price . quantity as the expenditure matrix makes a cell: each product rounded, then
// added in the order of the goods, from 0.
double cell(const double* price, const double* quantity, std::ptrdiff_t goods) {
    double sum = 0;
    for (std::ptrdiff_t g = 0; g < goods; ++g)
        sum += price[g] * quantity[g];
    return sum;
}

// Whether draw k fails GARP; `shares`, `quantities` and `cost` are the part's own room.
// The observations are drawn one at a time, in the draw's order, and each new one's cells
// with those before it go into `cost` as the expenditure matrix has them. Two observations
// related both ways directly, one of them strictly, violate GARP: most random draws show
// such a pair early, and the rest of that draw is never made. A draw without one is
// checked in full on the finished matrix.
bool drawViolates(const Demand& d, std::uint64_t seed, std::int64_t k, std::vector<double>& shares,
                  std::vector<double>& quantities, core::Matrix& cost) {
    const std::ptrdiff_t n = d.n, goods = d.goods;
    Random random = drawRandom(seed, k);
    shares.resize(static_cast<std::size_t>(goods));
    double* x = quantities.data();
    for (std::ptrdiff_t m = 0; m < n; ++m) {
        const double* price = d.prices + m * goods;
        const double* bundle = x + m * goods;
        drawBundle(random, shares, d.own(m), price, x + m * goods);
        double* row = cost.data() + m * n;
        const double own = row[m] = cell(price, bundle, goods);
        for (std::ptrdiff_t j = 0; j < m; ++j) {
            // own >= there: m R0 j; back <= theirs: j R0 m (a NaN sets neither).
            const double there = row[j] = cell(price, x + j * goods, goods);
            const double back = cost[static_cast<std::size_t>(j * n + m)] =
                cell(d.prices + j * goods, bundle, goods);
            const double theirs = cost[static_cast<std::size_t>(j * n + j)];
            if ((own > there && theirs >= back) || (own >= there && theirs > back))
                return true;
        }
    }
    const Demand drawn{cost, n, n, d.prices, x, goods};
    return !holdsAt(Axiom::Garp, drawn, 1.0, {});
}

}  // namespace

Power bronarsPower(const Demand& d, std::int64_t draws, std::uint64_t seed, std::size_t parts,
                   const std::atomic<bool>* cancel) {
    Power power;
    power.draws = draws;
    power.seed = seed;
    if (draws < 1 || d.n < 1)
        return power;
    const auto total = static_cast<std::size_t>(draws);
    if (parts == 0)
        parts = core::threadsForRows(total, 16);
    std::vector<std::int64_t> violating(parts, 0);
    core::forRowParts(total, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
        std::vector<double> shares, quantities(static_cast<std::size_t>(d.n * d.goods));
        core::Matrix cost;
        if (!cost.obtain(static_cast<std::size_t>(d.n * d.n)))
            throw std::bad_alloc();
        std::int64_t count = 0;
        for (std::size_t k = first; k < last; ++k) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                break;
            count += drawViolates(d, seed, static_cast<std::int64_t>(k), shares, quantities, cost)
                         ? 1
                         : 0;
        }
        violating[part] = count;
    });
    std::int64_t failed = 0;
    for (std::int64_t count : violating)
        failed += count;
    power.bronars = static_cast<double>(failed) / static_cast<double>(draws);
    power.standardError =
        std::sqrt(power.bronars * (1 - power.bronars) / static_cast<double>(draws));
    // pass - (draws that pass) / draws, in whole numbers until the one division.
    const bool passes = holdsAt(Axiom::Garp, d, 1.0, {});
    power.predictiveSuccess =
        static_cast<double>((passes ? draws : 0) - (draws - failed)) / static_cast<double>(draws);
    return power;
}

std::vector<double> drawnQuantities(const Demand& d, std::uint64_t seed, std::int64_t k) {
    std::vector<double> shares(static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.goods, 0))),
        quantities(static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0) * d.goods));
    Random random = drawRandom(seed, k);
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        drawBundle(random, shares, d.own(i), d.prices + i * d.goods,
                   quantities.data() + i * d.goods);
    return quantities;
}

}  // namespace kavrel::measures
