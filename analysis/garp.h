// The GARP test: the revealed-preference relation, its transitive closure, the violating
// pairs with their texts and count, and the GARP pair list for the Tsur test.
#pragma once

namespace kavrel::analysis {

// Runs the test. Returns 1.
int ComputeGARP();
// Replaces ptr_M by its transitive closure. Returns 1.
int TransitiveClosure();

}  // namespace kavrel::analysis
