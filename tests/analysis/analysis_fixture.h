// A fixture for the revealed-preference tests: loads an expenditure matrix into the
// analysis state as the reader would leave it, runs the tests as Begin does, and reads
// the result panel back.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/bit_relation.h"
#include "core/block.h"
#include "platform/control.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::testing {

using Costs = std::vector<std::vector<double>>;

// Records, in order, the text writes ("1025") and list changes ("list 1031") of the main
// window's controls and the message boxes shown ("box").
class PanelRecorder : public platform::ControlObserver {
  public:
    void controlChanged(platform::Control& control, platform::Change what) override;
    std::vector<std::string> events;
};

// Cell (row, column) of a square matrix of the state, 1-based.
double cell(const core::Matrix& matrix, int row, int column);
// 1.0 where the relation holds, else 0.0.
double cell(const core::BitRelation& relation, int row, int column);
// A cell of the WARP ratio matrix and of the GARPe matrix, as their views read them.
double warpCell(int row, int column);
double garpeCell(int row, int column);

class AnalysisTest : public HeadlessTest {
  protected:
    // Row i of `cost` holds every bundle at observation i's prices: cost[i][i] is i's own
    // expenditure. The labels default to 1, 2, 3, ...
    void load(const Costs& cost, std::vector<double> labels = {});
    // n observations that all bought the same bundle at the same prices.
    void loadIdentical(int n);
    // What Begin does: empties the panel, the entry lists and the two violation counts,
    // then runs WARP, GARP and Tsur.
    void begin();
    // From now on records the panel's writes and the boxes into recorder.events.
    void record();

    std::string text(int id) const;
    std::vector<std::string> list(int id) const;
    // The recorded GARP pairs, entries 1 .. min(vio, rows).
    std::vector<std::pair<std::int64_t, std::int64_t>> pairList() const;
    std::vector<double> efficiencies() const;
    PanelRecorder recorder;
};

}  // namespace kavrel::testing
