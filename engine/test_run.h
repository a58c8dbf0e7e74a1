// The tests of a run, in the order the program runs them: WARP, GARP with its pair list,
// the Tsur test over that list, and the variance of the log of expenditures. Values only:
// every front end writes its texts from these (show.h), the desktop's result panel among
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/relation.h"
#include "analysis/tsur.h"
#include "analysis/warp.h"
#include "core/bit_relation.h"
#include "core/block.h"

namespace kavrel::engine {

using analysis::ObservationPair;

// What the tests read, and the blocks they leave their work in.
struct TestInputs {
    const core::Matrix& cost;  // the expenditure matrix, `columns` columns
    std::ptrdiff_t columns;
    std::ptrdiff_t rows;          // the observations the description gives
    std::ptrdiff_t observed;      // of them, the rows the file held (the closure's extent)
    double observations;          // NumObs
    core::BitRelation& relation;  // filled with the GARP relation (rows wide): see GarpValues
    core::Matrix& efficiencies;   // the GARPe efficiencies, one per row
};

struct WarpValues {
    std::vector<ObservationPair> pairs;  // i < j, in the order i then j
    analysis::DiagonalCounts diagonal;
};

struct GarpValues {
    std::vector<ObservationPair> violations;  // every violating pair, in the order i then j
    // The pair list the Tsur test reads: the first `rows` violations (room for no more).
    std::size_t recorded = 0;
    // Whether the chains ran through every row (the file held them all): the GARPe
    // iteration's first pass then knows its answer. `relation` then holds the direct
    // relation, its closure owed (analysis::closeBits makes it); otherwise the closure
    // over the rows the file held.
    bool closedOverAll = false;
};

struct TestValues {
    WarpValues warp;
    GarpValues garp;
    analysis::TsurValues tsur;
    analysis::LogVariance variance;
};

WarpValues warpTest(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t rows,
                    double observations);
// The pair list has room for `room` pairs.
GarpValues garpTest(const TestInputs& in, std::size_t room);
// The Tsur test over the recorded pairs `pairs`; `unadjustedViolates` is whether the
// unadjusted data violate GARP, when the caller knows it (see analysis::TsurInputs).
analysis::TsurValues tsurTest(const TestInputs& in, const std::vector<ObservationPair>& pairs,
                              std::optional<bool> unadjustedViolates);
analysis::LogVariance logVariance(const TestInputs& in);

// The whole sequence, as Begin runs it: each test after the one before, the Tsur test
// over the GARP test's pair list and closure.
TestValues runTests(const TestInputs& in);
// The same, asking next(test, step, steps) before each test (its name, its number from 0,
// of how many); when it answers false, the run ends there with nothing (the blocks of
// `in` may hold part of its work).
using TestSteps = std::function<bool(const char* test, int step, int steps)>;
std::optional<TestValues> runTests(const TestInputs& in, const TestSteps& next);

// The recorded pairs of a GARP test: its first `recorded` violations.
std::vector<ObservationPair> recordedPairs(const GarpValues& garp);

}  // namespace kavrel::engine
