// The three tests as the program runs them, over the one analysis state: each described
// entry point runs its computation (analysis/) on the state's blocks and hands the values
// to the writer, which puts their texts into the main window's result panel and the
// result buffers, in the described order.
#pragma once

#include <optional>

#include "engine/test_run.h"

namespace kavrel::reports {

// Before a run, as Begin does: the three result lists, the entry lists and the violation
// counts are emptied.
void StartRun();

// Begin's tests, after StartRun: the engine's sequence of the three tests (WARP, GARP, the
// Tsur test over the GARP pair list) over the state's blocks, then each test's texts
// written in the order the tests run, as ComputeWARP, ComputeGARP and ComputeTSUR write
// them one after the other. Returns 1.
int RunTests();
// RunTests in three parts, for a run away from the windows' thread: PrepareTests empties
// what the tests fill (on the windows' thread); ComputeTests makes the values, reading
// and filling only the state's blocks (on any thread; nothing when `next` stopped it);
// WriteTests writes them, as RunTests does. A run stopped before WriteTests leaves no
// values: DiscardTests forgets what its work left in the blocks.
void PrepareTests();
std::optional<engine::TestValues> ComputeTests(const engine::TestSteps& next);
void WriteTests(engine::TestValues values);
void DiscardTests();
// The values of the last RunTests, for the front ends that write them as numbers.
const engine::TestValues& LastTestValues();
// Whether those values belong to the data as they are now: a RunTests has run, and no
// data have been read, described or transformed since.
bool LastRunHolds();

// The WARP test (WarpViolations, then the diagonal counts). Returns 1.
int ComputeWARP();
// The ratio matrix, the violating pairs with their texts, the count. Returns 1.
int WarpViolations();
// The GARP test: relation (its closure owed, see CloseOwedGarpRelation), violations with
// their texts, the count and the GARP
// pair list for the Tsur test. Returns 1.
int ComputeGARP();
// Replaces ptr_M by its transitive closure. Returns 1.
int TransitiveClosure();
// Makes the closure the GARP test left owed (core::AnalysisState::garpClosureOwed), before
// anything reads ptr_M as the closure.
void CloseOwedGarpRelation();
// The Tsur test; must follow the GARP test of the same run. Returns 1.
int ComputeTSUR();
// The closure of the efficiency-adjusted relation, which the Tsur iteration makes as bits
// of its own (ptr_Me holds no relation): nothing to do. Returns 1.
int TsurTransitiveClosure();
// Computes TsurVar, fills TsurVarBuff and shows it. Returns 1.
int TsurLogVariance();
// Writes the 37 critical values of each level into ptr_chisquare5 and ptr_chisquare1.
void FillChisquare();

}  // namespace kavrel::reports
