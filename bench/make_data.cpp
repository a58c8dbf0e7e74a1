// kavrel-bench-data KIND N GOODS SEED FILE: a Method 1 data file for the side-by-side
// benchmarks, one line per observation (label, prices, quantities), no header.
//   consistent  demand of one consumer with Cobb-Douglas tastes, exactly as chosen: the
//               data satisfy GARP, so the tests find nothing and the closures fill up;
//   random      prices and quantities drawn at random: violations everywhere.
// kavrel-bench-data panel SUBJECTS N GOODS SEED FILE: a panel for kavrel-batch --panel,
// each subject N observations of noisy Cobb-Douglas demand, its id before each line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/demand_data.h"

// Subjects of noisy demand: tastes of their own, each quantity off by a random factor
// (a log disturbance of 0.3), so that some violate GARP.
int writePanel(long subjects, long n, long goods, std::mt19937_64& random, std::FILE* out) {
    std::normal_distribution<double> shock(0.0, 0.3);
    for (long subject = 1; subject <= subjects; ++subject) {
        const std::vector<double> shares =
            kavrel::bench::budgetShares(static_cast<int>(goods), random);
        for (long i = 1; i <= n; ++i) {
            const double income = 100 * std::exp(shock(random));
            std::fprintf(out, "s%ld %ld", subject, i);
            std::vector<double> prices(shares.size());
            for (double& p : prices)
                std::fprintf(out, " %.6g", p = std::exp(shock(random)));
            for (std::size_t k = 0; k < shares.size(); ++k)
                std::fprintf(out, " %.6g",
                             shares[k] * income / prices[k] * std::exp(shock(random)));
            std::fputc('\n', out);
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], "panel") == 0) {
        std::mt19937_64 random(std::strtoull(argv[5], nullptr, 10));
        std::FILE* out = std::fopen(argv[6], "w");
        if (!out) {
            std::fprintf(stderr, "kavrel-bench-data: cannot write %s\n", argv[6]);
            return 1;
        }
        return writePanel(std::atol(argv[2]), std::atol(argv[3]), std::atol(argv[4]), random, out);
    }
    if (argc != 6 ||
        (std::strcmp(argv[1], "consistent") != 0 && std::strcmp(argv[1], "random") != 0)) {
        std::fprintf(stderr,
                     "usage: kavrel-bench-data consistent|random N GOODS SEED FILE\n"
                     "       kavrel-bench-data panel SUBJECTS N GOODS SEED FILE\n");
        return 2;
    }
    const bool consistent = std::strcmp(argv[1], "consistent") == 0;
    const long n = std::atol(argv[2]);
    const long goods = std::atol(argv[3]);
    std::mt19937_64 random(std::strtoull(argv[4], nullptr, 10));
    std::FILE* out = std::fopen(argv[5], "w");
    if (!out || n < 1 || goods < 1) {
        std::fprintf(stderr, "kavrel-bench-data: cannot write %s\n", argv[5]);
        return 1;
    }
    std::uniform_real_distribution<double> draw(0.5, 5.0);
    std::normal_distribution<double> shock(0.0, 0.3);
    const std::vector<double> shares = kavrel::bench::budgetShares(static_cast<int>(goods), random);
    std::vector<double> prices(shares.size()), quantities(shares.size());
    for (long i = 1; i <= n; ++i) {
        const double income = 100 * std::exp(shock(random));
        for (std::size_t k = 0; k < shares.size(); ++k) {
            prices[k] = consistent ? std::exp(shock(random)) : draw(random);
            quantities[k] = consistent ? shares[k] * income / prices[k] : draw(random);
        }
        std::fprintf(out, "%ld", i);
        for (double p : prices)
            std::fprintf(out, " %.10g", p);
        for (double q : quantities)
            std::fprintf(out, " %.10g", q);
        std::fputc('\n', out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
