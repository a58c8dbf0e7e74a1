// Test runs for the result panel: what Begin and the three tests leave in the panel and in
// the result buffers, written the way the tests write them (each field with setText, each
// list entry with addString, the same texts into the buffers), without running the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace kavrel::testing {

struct PanelRun {
    std::vector<std::string> warpIJ;  // entries of list 1031 / WarpVioIJBuff
    std::vector<std::string> warpJI;  // entries of list 1032 / WarpVioJIBuff
    std::vector<std::string> garp;    // entries of list 1033 / GarpVioBuff
    std::string warpNum, above, below;
    std::string garpNum;
    std::string numObs, rho, chi1, chi5, sigma1, sigma5, tsurVar;
    std::int64_t iter = 0;
};

// Four observations, two WARP violating pairs and four GARP violations.
PanelRun warpAndGarpRun();
// GARP violations but no WARP violating pair.
PanelRun garpOnlyRun();
// Data without any violation.
PanelRun noViolationsRun();
// The first run with `entries` entries in each of the three lists: far more than the old
// fixed-size buffers held.
PanelRun longRun(int entries);

// What the Begin command does around the tests (it issues Clear, enables the result
// buttons, empties the entry lists and the counts), then the results of `run` written
// into the panel and the buffers in the order the tests write them.
void beginRun(platform::Window& window, const PanelRun& run);

// What the panel shows and the state of its three buttons.
struct PanelView {
    std::vector<std::string> fields;  // the eleven text fields, in id order 1003, 1020, ...
    std::vector<std::string> warpIJ, warpJI, garp;
    bool save = false, clear = false, undo = false;
    bool operator==(const PanelView&) const = default;
};
PanelView viewOf(const platform::Window& window);
// The view the panel gives right after beginRun(run) (buttons all enabled).
PanelView viewAfterBegin(const PanelRun& run);

// The ids of the panel's text fields in ascending order.
extern const std::vector<int> kPanelFieldIds;

}  // namespace kavrel::testing
