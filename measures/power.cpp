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
#include "measures/draw_order.h"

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
    // As if next() had been called `steps` times.
    void skip(std::uint64_t steps) { state_ += steps * 0x9e3779b97f4a7c15ULL; }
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

// What a part of the draws works in: a draw's shares, its quantities row by row and good
// by good (`byGood`: good g of the t-th observation drawn at g * n + t), and its
// expenditure matrix, its observations in the order they are drawn.
struct DrawRoom {
    std::vector<double> shares, quantities, byGood;
    core::Matrix cost;
};

// Whether two observations, with own expenditures `own` and `theirs`, each the cost of the
// other's bundle at its prices `there` and `back`, are related both ways directly, one of
// them strictly (a NaN relates neither way).
bool bothWays(double own, double there, double theirs, double back) {
    return (own > there && theirs >= back) || (own >= there && theirs > back);
}

// The cells of observation m with each j < m into `cost` (n x n): E[m][j] at m's prices,
// E[j][m] at j's (`pricesByGood`, good by good as `byGood`); whether some such pair is
// related both ways, one of them strictly, at which the cells stop. Two j at a time where
// the processor multiplies and adds two doubles in one instruction, each lane making its
// cell as cell() does.
bool cellsBefore(std::ptrdiff_t m, std::ptrdiff_t n, std::ptrdiff_t goods, const double* price,
                 const double* bundle, const double* pricesByGood, const double* byGood,
                 double* cost) {
    double* row = cost + m * n;
    const double own = row[m];
    std::ptrdiff_t j = 0;
#if defined(__SSE2__)
    const __m128d owns = _mm_set1_pd(own);
    for (; j + 2 <= m; j += 2) {
        __m128d there = _mm_setzero_pd(), back = _mm_setzero_pd();
        for (std::ptrdiff_t g = 0; g < goods; ++g) {
            there = _mm_add_pd(there,
                               _mm_mul_pd(_mm_set1_pd(price[g]), _mm_loadu_pd(byGood + g * n + j)));
            back = _mm_add_pd(
                back, _mm_mul_pd(_mm_loadu_pd(pricesByGood + g * n + j), _mm_set1_pd(bundle[g])));
        }
        _mm_storeu_pd(row + j, there);
        _mm_storel_pd(cost + j * n + m, back);
        _mm_storeh_pd(cost + (j + 1) * n + m, back);
        const __m128d theirs = _mm_set_pd(cost[(j + 1) * n + j + 1], cost[j * n + j]);
        const __m128d related =
            _mm_or_pd(_mm_and_pd(_mm_cmpgt_pd(owns, there), _mm_cmpge_pd(theirs, back)),
                      _mm_and_pd(_mm_cmpge_pd(owns, there), _mm_cmpgt_pd(theirs, back)));
        if (_mm_movemask_pd(related) != 0)
            return true;
    }
#endif
    for (; j < m; ++j) {
        double there = 0, back = 0;
        for (std::ptrdiff_t g = 0; g < goods; ++g) {
            there += price[g] * byGood[g * n + j];
            back += pricesByGood[g * n + j] * bundle[g];
        }
        row[j] = there;
        cost[j * n + m] = back;
        if (bothWays(own, there, cost[j * n + j], back))
            return true;
    }
    return false;
}

// Whether draw k fails GARP. The observations are drawn one at a time, in `order`, and
// each new one's cells with those drawn before it go into the room's matrix as the
// expenditure matrix has them (its rows and columns in that order). Two observations
// related both ways directly, one of them strictly, violate GARP: most random draws show
// such a pair early, and the rest of that draw is never made. A draw without one is
// checked in full on the finished matrix.
bool drawViolates(const Demand& d, const DrawOrder& order, std::uint64_t seed, std::int64_t k,
                  DrawRoom& room) {
    const std::ptrdiff_t n = d.n, goods = d.goods;
    const Random start = drawRandom(seed, k);
    room.shares.resize(static_cast<std::size_t>(goods));
    double* x = room.quantities.data();
    for (std::ptrdiff_t t = 0; t < n; ++t) {
        const auto m = static_cast<std::uint64_t>(order.observations[static_cast<std::size_t>(t)]);
        Random random = start;
        random.skip(m * static_cast<std::uint64_t>(goods));
        const double* price = order.prices.data() + t * goods;
        double* bundle = x + t * goods;
        drawBundle(random, room.shares, order.budgets[static_cast<std::size_t>(t)], price, bundle);
        for (std::ptrdiff_t g = 0; g < goods; ++g)
            room.byGood[static_cast<std::size_t>(g * n + t)] = bundle[g];
        room.cost[static_cast<std::size_t>(t * n + t)] = cell(price, bundle, goods);
        if (cellsBefore(t, n, goods, price, bundle, order.pricesByGood.data(), room.byGood.data(),
                        room.cost.data()))
            return true;
    }
    const Demand drawn{room.cost, n, n, order.prices.data(), x, goods};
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
    const auto cells = static_cast<std::size_t>(d.n * d.goods);
    const DrawOrder order = drawOrder(d);
    core::forRowParts(total, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
        DrawRoom room;
        room.quantities.resize(cells);
        room.byGood.resize(cells);
        if (!room.cost.obtain(static_cast<std::size_t>(d.n * d.n)))
            throw std::bad_alloc();
        std::int64_t count = 0;
        for (std::size_t k = first; k < last; ++k) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                break;
            count += drawViolates(d, order, seed, static_cast<std::int64_t>(k), room) ? 1 : 0;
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
