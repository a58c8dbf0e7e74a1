// How far the tools walk the loaded data.
#pragma once

#include <cstddef>

#include "core/analysis_state.h"

namespace kavrel::tools {

// The observations the tools walk (core::observedRows), or 0 while the total-data and
// expenditure blocks are not there (no data loaded).
inline std::ptrdiff_t loadedRows(const core::AnalysisState& s) {
    const std::ptrdiff_t n = core::observedRows(s);
    const auto cells = static_cast<std::size_t>(n);
    const bool present = s.columnsT >= 1 && s.columnsE >= n &&
                         s.ptr_TotalData.size() >= cells * static_cast<std::size_t>(s.columnsT) &&
                         s.ptr_Expenditure.size() >= cells * static_cast<std::size_t>(s.columnsE);
    return present ? n : 0;
}

}  // namespace kavrel::tools
