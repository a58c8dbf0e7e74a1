// The WARP ratio matrix and the GARPe matrix follow from the expenditure matrix (and the
// efficiencies), so they are made a row at a time when a view or a file reads them,
// instead of being kept as two more n x n blocks. Only when the expenditures are about to
// change in place after a test run (a transformation) are they kept in ptr_WARP and
// ptr_ExpenditureE first, so that they still show the run they came from.
#pragma once

#include <cstddef>

#include "core/analysis_state.h"

namespace kavrel::core {

// The WARP ratio of a cell: the cost of bundle j at i's prices against i's own
// expenditure; 0 in a row whose own expenditure is exactly 0.
inline double warpRatio(double cost, double own) {
    return own != 0 ? cost / own : 0.0;
}

// Row r (from 1) of each matrix, rows values into `out`: zeros before the test that makes
// it has run on the current blocks.
void warpRow(const AnalysisState& s, std::ptrdiff_t r, double* out);
void garpeRow(const AnalysisState& s, std::ptrdiff_t r, double* out);
// The GARP relation and its closure: 1 where observation r is related, else 0.
void garpRow(const AnalysisState& s, std::ptrdiff_t r, double* out);

// Keeps the ratio and GARPe matrices of the last run as blocks of their own, before the
// expenditures change. False, with UM_NOMEMORY sent, when they cannot be had: the views
// then show zeros.
bool keepDerivedMatrices();

}  // namespace kavrel::core
