// The homothetic and quasilinear tests against every simple cycle of small data sets,
// in exact rational arithmetic, over a table of kinds of data.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "measures/exact_compare.h"
#include "measures/homothetic.h"
#include "measures/quasilinear.h"
#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

using testing::DemandData;
using Rational = boost::multiprecision::cpp_rational;

// What every simple cycle says, exactly where a verdict is asked.
struct Enumerated {
    bool homothetic = true, quasilinear = true;
    double efficiency = 1;  // least geometric mean of a cycle's ratios, at most 1
    double gap = 0;         // least share of a cycle's spending, at most 0
};

// Each simple cycle once, from its least observation, with the products and sums of its
// expenditures built up along the path.
class CycleEnumeration {
  public:
    explicit CycleEnumeration(const DemandData& d) : d_(d), n_(static_cast<int>(d.n)) {
        used_.assign(static_cast<std::size_t>(n_), false);
    }

    Enumerated run() {
        for (int start = 0; start < n_; ++start) {
            start_ = start;
            used_[static_cast<std::size_t>(start)] = true;
            path_ = {start};
            extend(Rational(1), Rational(1), Rational(0), Rational(0), 0.0L, 0.0L);
            used_[static_cast<std::size_t>(start)] = false;
        }
        return found_;
    }

  private:
    double e(int i, int j) const {
        return d_.cost[static_cast<std::size_t>(i) * static_cast<std::size_t>(n_) +
                       static_cast<std::size_t>(j)];
    }

    void close(const Rational& crossProduct, const Rational& ownProduct, const Rational& crossSum,
               const Rational& ownSum, long double logSum, bool anyZeroOwn) {
        const int last = path_.back();
        const Rational cp = crossProduct * Rational(e(last, start_));
        const Rational op = ownProduct * Rational(e(last, last));
        const Rational cs = crossSum + Rational(e(last, start_));
        const Rational os = ownSum + Rational(e(last, last));
        if (cp < op)
            found_.homothetic = false;
        if (cs < os)
            found_.quasilinear = false;
        if (!anyZeroOwn && e(last, last) > 0) {
            const double mean =
                e(last, start_) > 0 && !std::isinf(static_cast<double>(logSum))
                    ? static_cast<double>(std::exp(
                          (logSum +
                           std::log(static_cast<long double>(e(last, start_)) / e(last, last))) /
                          static_cast<long double>(path_.size())))
                    : 0.0;
            found_.efficiency = std::min(found_.efficiency, mean);
        }
        if (os > 0)
            found_.gap = std::min(found_.gap, static_cast<double>(Rational((cs - os) / os)));
    }

    void extend(const Rational& crossProduct, const Rational& ownProduct, const Rational& crossSum,
                const Rational& ownSum, long double logSum, bool anyZeroOwn) {
        const int last = path_.back();
        if (path_.size() >= 2)
            close(crossProduct, ownProduct, crossSum, ownSum, logSum, anyZeroOwn);
        for (int next = start_ + 1; next < n_; ++next) {
            if (used_[static_cast<std::size_t>(next)])
                continue;
            const double cross = e(last, next), own = e(last, last);
            const long double ratio =
                own > 0 && cross > 0 ? std::log(static_cast<long double>(cross) / own) : -INFINITY;
            used_[static_cast<std::size_t>(next)] = true;
            path_.push_back(next);
            extend(crossProduct * Rational(cross), ownProduct * Rational(own),
                   crossSum + Rational(cross), ownSum + Rational(own), logSum + ratio,
                   anyZeroOwn || !(own > 0));
            path_.pop_back();
            used_[static_cast<std::size_t>(next)] = false;
        }
    }

    const DemandData& d_;
    int n_;
    int start_ = 0;
    std::vector<bool> used_;
    std::vector<int> path_;
    Enumerated found_;
};

// The exact verdicts of one cycle of observations.
struct CycleValue {
    bool homotheticFails, quasilinearFails;
};
CycleValue exactly(const DemandData& d, const std::vector<std::ptrdiff_t>& cycle) {
    Rational cp(1), op(1), cs(0), os(0);
    const auto n = static_cast<std::size_t>(d.n);
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        const auto i = static_cast<std::size_t>(cycle[k]);
        const auto j = static_cast<std::size_t>(cycle[(k + 1) % cycle.size()]);
        cp *= Rational(d.cost[i * n + j]);
        op *= Rational(d.cost[i * n + i]);
        cs += Rational(d.cost[i * n + j]);
        os += Rational(d.cost[i * n + i]);
    }
    return {cp < op, cs < os};
}

// The kinds of data: each draws n observations of k goods.
using Draw = std::function<DemandData(std::mt19937&, int n, int k)>;

double pick(std::mt19937& random, std::initializer_list<double> values) {
    std::uniform_int_distribution<std::size_t> at(0, values.size() - 1);
    return *(values.begin() + at(random));
}

DemandData drawn(int n, int k, const std::function<void(int, int, double&, double&)>& cell) {
    std::vector<double> p(static_cast<std::size_t>(n * k)), q(p.size());
    for (int i = 0; i < n; ++i)
        for (int g = 0; g < k; ++g)
            cell(i, g, p[static_cast<std::size_t>(i * k + g)],
                 q[static_cast<std::size_t>(i * k + g)]);
    return testing::demandOf(n, k, std::move(p), std::move(q));
}

struct Kind {
    const char* name;
    Draw draw;
    bool homothetic, quasilinear;  // what every such data set must pass
};

const Kind kKinds[] = {
    {"random",
     [](std::mt19937& r, int n, int k) {
         return drawn(n, k, [&](int, int, double& p, double& q) {
             p = std::uniform_real_distribution<double>(0.5, 3)(r);
             q = std::uniform_real_distribution<double>(0, 4)(r);
         });
     },
     false, false},
    // x_g = a_g m / p_g: homothetic; dyadic values keep every expenditure exact.
    {"cobb_douglas",
     [](std::mt19937& r, int n, int k) {
         std::vector<double> share(static_cast<std::size_t>(k));
         for (double& a : share)
             a = pick(r, {0.125, 0.25, 0.375, 0.5});
         double income = 0;
         return drawn(n, k, [&](int, int g, double& p, double& q) {
             if (g == 0)
                 income = pick(r, {1, 2, 3, 5, 8});
             p = pick(r, {0.5, 1, 2, 4, 8});
             q = share[static_cast<std::size_t>(g)] * income / p;
         });
     },
     true, false},
    // x_g = a_g / p_g, whatever the income: the demand of sum a_g log x_g + m.
    {"quasilinear",
     [](std::mt19937& r, int n, int k) {
         std::vector<double> weight(static_cast<std::size_t>(k));
         for (double& a : weight)
             a = pick(r, {1, 2, 3});
         return drawn(n, k, [&](int, int g, double& p, double& q) {
             p = pick(r, {0.25, 0.5, 1, 2, 4});
             q = weight[static_cast<std::size_t>(g)] / p;
         });
     },
     false, true},
    // few values: many ties
    {"ties",
     [](std::mt19937& r, int n, int k) {
         return drawn(n, k, [&](int, int, double& p, double& q) {
             p = pick(r, {1, 2});
             q = pick(r, {1, 2});
         });
     },
     false, false},
    // bundles repeated or scaled, some at the same prices
    {"repeated_scaled",
     [](std::mt19937& r, int n, int k) {
         std::vector<double> base(static_cast<std::size_t>(k)), prices(base.size());
         for (std::size_t g = 0; g < base.size(); ++g) {
             base[g] = pick(r, {0.5, 1, 1.5, 3});
             prices[g] = pick(r, {1, 2, 3});
         }
         double scale = 1;
         bool samePrices = false;
         return drawn(n, k, [&](int, int g, double& p, double& q) {
             if (g == 0) {
                 scale = pick(r, {1, 1, 2, 3, 0.5});
                 samePrices = pick(r, {0, 1}) > 0;
             }
             p = samePrices ? prices[static_cast<std::size_t>(g)] : pick(r, {1, 2, 3});
             q = scale * base[static_cast<std::size_t>(g)];
         });
     },
     false, false},
    // zero quantities, zero bundles and zero prices
    {"zeros",
     [](std::mt19937& r, int n, int k) {
         bool zeroBundle = false;
         return drawn(n, k, [&](int, int g, double& p, double& q) {
             if (g == 0)
                 zeroBundle = pick(r, {0, 0, 0, 1}) > 0;
             p = pick(r, {0, 1, 2, 3});
             q = zeroBundle ? 0 : pick(r, {0, 0, 1, 2});
         });
     },
     false, false},
};

TEST(HomotheticAndQuasilinear, AgreeWithEveryCycleOfSmallDataSets) {
    std::mt19937 random(20240607);
    for (const Kind& kind : kKinds)
        for (int n = 1; n <= 8; ++n)
            for (int draw = 0; draw < (n <= 4 ? 30 : n <= 6 ? 12 : n == 7 ? 8 : 3); ++draw) {
                const int k = std::uniform_int_distribution<int>(1, 3)(random);
                const DemandData data = kind.draw(random, n, k);
                SCOPED_TRACE(std::string(kind.name) + " n=" + std::to_string(n) +
                             " draw=" + std::to_string(draw));
                const Enumerated truth = CycleEnumeration(data).run();
                const Homothetic h = homothetic(data.view());
                const Quasilinear ql = quasilinear(data.view());
                EXPECT_EQ(h.holds, truth.homothetic);
                EXPECT_EQ(ql.holds, truth.quasilinear);
                if (kind.homothetic) {
                    EXPECT_TRUE(h.holds);
                }
                if (kind.quasilinear) {
                    EXPECT_TRUE(ql.holds);
                }
                EXPECT_NEAR(h.efficiency, truth.efficiency, 1e-12);
                EXPECT_NEAR(ql.gap, truth.gap, 1e-12);
                EXPECT_EQ(h.holds, h.efficiency == 1);
                EXPECT_EQ(ql.holds, ql.gap == 0);
                // a failing verdict shows a cycle that fails exactly
                if (!h.holds) {
                    EXPECT_TRUE(exactly(data, h.cycle).homotheticFails);
                }
                if (!ql.holds) {
                    EXPECT_TRUE(exactly(data, ql.cycle).quasilinearFails);
                }
            }
}

// Ties a rounded comparison would get wrong either way: ratios whose product is exactly 1
// though each rounds, and a product a rounding short of 1.
TEST(HomotheticAndQuasilinear, DecideProductsAndSumsOfOneExactly) {
    struct Case {
        const char* name;
        std::vector<double> prices, quantities;  // 2 goods
        bool homothetic, quasilinear;
    };
    const double third = 1.0 / 3, h = 0x1p-25;
    const Case cases[] = {
        // identical bundles at other prices: every ratio among them is 1
        {"identical bundles", {1, 2, 3, 1, 2, 2}, {third, 0.7, third, 0.7, third, 0.7}, true, true},
        // one bundle scaled at the same prices: the ratios' product and the sum cancel
        {"scaled bundle", {0.1, 0.7, 0.1, 0.7}, {third, 0.2, 1, 0.6}, true, true},
        // a pair a hair apart: E[1][0] = 2 + 2h is E[1][1] = 2 + 2h + h^2 less h^2
        {"a hair below", {1, 1, 1 + h, 1}, {1, 1 + h, 1 + h, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DemandData data = testing::demandOf(static_cast<std::ptrdiff_t>(c.prices.size() / 2),
                                                  2, c.prices, c.quantities);
        const Enumerated truth = CycleEnumeration(data).run();
        EXPECT_EQ(truth.homothetic, c.homothetic);
        EXPECT_EQ(truth.quasilinear, c.quasilinear);
        EXPECT_EQ(homothetic(data.view()).holds, c.homothetic);
        EXPECT_EQ(quasilinear(data.view()).holds, c.quasilinear);
    }
}

// The comparisons without big numbers against rationals: ties a rounding would make
// either way, and random values of every scale and sign.
TEST(HomotheticAndQuasilinear, ExactComparisonsAgreeWithRationals) {
    struct Case {
        double a, b, c, d;
    };
    const double third = 1.0 / 3;
    const Case cases[] = {
        {3, third, 1, 1},                    // 3 * fl(1/3) is a hair below 1
        {0.1, 0.7, 0.7, 0.1},                // equal
        {1 + 0x1p-52, 1 - 0x1p-53, 1, 1},    // 1 + 2^-53 - 2^-105: above 1
        {0x1p-1000, 0x1p+900, 0x1p-100, 1},  // far exponents, equal
        {1e300, 1e-300, 1, 1 + 0x1p-52},     // near 1 by other roads
        {0.1, 0.2, 0.3, 0},                  // sums: 0.1 + 0.2 > 0.3
        {1e16, 1, 1e16, 1},                  // sums: exactly 0
        {1e16, -1, 1e16 - 2, 1},             // sums: exact though rounded
    };
    auto rational = [](double x) { return Rational(x); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        if (c.a > 0 && c.b > 0 && c.c > 0 && c.d > 0) {
            EXPECT_EQ(cycles::productAtLeast(c.a, c.b, c.c, c.d),
                      rational(c.a) * rational(c.b) >= rational(c.c) * rational(c.d));
        }
        EXPECT_EQ(cycles::sumAtLeastZero(c.a, c.b, c.c, c.d),
                  rational(c.a) + rational(c.b) - rational(c.c) - rational(c.d) >= 0);
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> mantissa(0.5, 1);
    std::uniform_int_distribution<int> exponent(-60, 60), sign(0, 1);
    for (int draw = 0; draw < 20000; ++draw) {
        double x[4];
        for (double& v : x)
            v = std::ldexp(mantissa(random), exponent(random));
        if (draw % 3 == 0)  // products that tie
            x[2] = x[0] * 2, x[3] = x[1] / 2;
        EXPECT_EQ(cycles::productAtLeast(x[0], x[1], x[2], x[3]),
                  rational(x[0]) * rational(x[1]) >= rational(x[2]) * rational(x[3]));
        for (double& v : x)
            v = sign(random) ? -v : v;
        if (draw % 3 == 1)  // sums that tie or nearly
            x[2] = x[0] + x[1] - x[3];
        EXPECT_EQ(cycles::sumAtLeastZero(x[0], x[1], x[2], x[3]),
                  rational(x[0]) + rational(x[1]) - rational(x[2]) - rational(x[3]) >= 0);
    }
}

// The least mean weight of a cycle by Karp's theorem (a second, straightforward method):
// min over v of max over k of (D_n(v) - D_k(v)) / (n - k), D_k the least walk of k arcs.
double karpLeastMean(int n, const std::function<double(int, int)>& w) {
    const double inf = INFINITY;
    std::vector<std::vector<double>> walk(static_cast<std::size_t>(n) + 1,
                                          std::vector<double>(static_cast<std::size_t>(n), inf));
    std::fill(walk[0].begin(), walk[0].end(), 0.0);
    for (int k = 1; k <= n; ++k)
        for (int v = 0; v < n; ++v)
            for (int u = 0; u < n; ++u)
                if (u != v)
                    walk[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] = std::min(
                        walk[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)],
                        walk[static_cast<std::size_t>(k) - 1][static_cast<std::size_t>(u)] +
                            w(u, v));
    double least = inf;
    for (int v = 0; v < n; ++v) {
        double most = -inf;
        for (int k = 0; k < n; ++k)
            most = std::max(most, (walk[static_cast<std::size_t>(n)][static_cast<std::size_t>(v)] -
                                   walk[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)]) /
                                      (n - k));
        least = std::min(least, most);
    }
    return least;
}

// Data of general position well beyond enumeration: the verdicts agree with the reported
// cycle's exact value, the iteration ends by its proof, and the efficiency is Karp's
// least mean; the gap is the share at which Karp's least mean of
// E[i][j] - E[i][i] - gap E[i][i] turns 0 (Lawler's search).
TEST(HomotheticAndQuasilinear, LargerDataAgreeWithKarp) {
    std::mt19937 random(7);
    for (int n : {40, 120}) {
        SCOPED_TRACE(n);
        const DemandData data = testing::continuousDemand(random, n, 5, {0.5, 2}, {0, 3});
        auto e = [&](int i, int j) {
            return data.cost[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) +
                             static_cast<std::size_t>(j)];
        };
        const Homothetic h = homothetic(data.view());
        const Quasilinear ql = quasilinear(data.view());
        EXPECT_TRUE(h.converged);
        EXPECT_TRUE(ql.converged);
        ASSERT_GE(h.cycle.size(), 2u);
        EXPECT_EQ(exactly(data, h.cycle).homotheticFails, !h.holds);
        EXPECT_EQ(exactly(data, ql.cycle).quasilinearFails, !ql.holds);
        const double mean =
            karpLeastMean(n, [&](int i, int j) { return std::log(e(i, j) / e(i, i)); });
        EXPECT_NEAR(h.efficiency, std::min(1.0, std::exp(mean)), 1e-12);
        double low = -1, high = 0;
        for (int step = 0; step < 50; ++step) {
            const double gap = (low + high) / 2;
            const double least =
                karpLeastMean(n, [&](int i, int j) { return e(i, j) - e(i, i) - gap * e(i, i); });
            (least < 0 ? high : low) = gap;
        }
        EXPECT_NEAR(ql.gap, low, 1e-9);
    }
}

}  // namespace
}  // namespace kavrel::measures
