// The WARP test: the ratio matrix, the violating pairs with their texts, the violation
// count and the counts of strict direct revealed preferences on each side of the diagonal.
#pragma once

namespace kavrel::analysis {

// Runs the test (WarpViolations, then the diagonal counts). Returns 1.
int ComputeWARP();
// Fills ptr_WARP, finds the violating pairs and writes their texts and count. Returns 1.
int WarpViolations();

}  // namespace kavrel::analysis
