#include "engine/test_run.h"

#include <algorithm>

#include "analysis/garp.h"

namespace kavrel::engine {

WarpValues warpTest(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t rows,
                    double observations) {
    WarpValues values;
    values.pairs = analysis::warpPairs(cost, columns, rows);
    values.diagonal = analysis::diagonalCounts(cost, columns, rows, observations);
    return values;
}

GarpValues garpTest(const TestInputs& in, std::size_t room) {
    GarpValues values;
    analysis::GarpViolations found =
        analysis::garpViolations(in.cost, in.columns, in.rows, in.observed, in.relation);
    values.violations = std::move(found.pairs);
    values.recorded = std::min(room, values.violations.size());
    values.closedOverAll = found.closureOwed;
    return values;
}

std::vector<ObservationPair> recordedPairs(const GarpValues& garp) {
    return {garp.violations.begin(),
            garp.violations.begin() + static_cast<std::ptrdiff_t>(garp.recorded)};
}

analysis::TsurValues tsurTest(const TestInputs& in, const std::vector<ObservationPair>& pairs,
                              std::optional<bool> unadjustedViolates) {
    const analysis::TsurInputs tsur{in.cost,         in.columns, in.rows,           in.observed,
                                    in.observations, pairs,      unadjustedViolates};
    analysis::TsurWork work{in.efficiencies};
    return analysis::tsurTest(tsur, work);
}

analysis::LogVariance logVariance(const TestInputs& in) {
    return analysis::logVariance(in.cost, in.columns, in.observed, in.observations);
}

std::optional<TestValues> runTests(const TestInputs& in, const TestSteps& next) {
    TestValues values;
    constexpr int kSteps = 3;
    if (!next("WARP", 0, kSteps))
        return std::nullopt;
    values.warp = warpTest(in.cost, in.columns, in.rows, in.observations);
    if (!next("GARP", 1, kSteps))
        return std::nullopt;
    values.garp = garpTest(in, static_cast<std::size_t>(std::max<std::ptrdiff_t>(in.rows, 0)));
    if (!next("Tsur", 2, kSteps))
        return std::nullopt;
    values.tsur =
        tsurTest(in, recordedPairs(values.garp),
                 values.garp.closedOverAll ? std::optional<bool>(!values.garp.violations.empty())
                                           : std::nullopt);
    values.variance = logVariance(in);
    return values;
}

TestValues runTests(const TestInputs& in) {
    return *runTests(in, [](const char*, int, int) { return true; });
}

}  // namespace kavrel::engine
