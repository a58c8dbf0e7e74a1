// How far the tools walk the loaded data.
#pragma once

#include <cmath>
#include <cstddef>

#include "core/analysis_state.h"

namespace kavrel::tools {

// The observations 1, 2, ... while the number is at most NumObs. The count never passes
// the rows the blocks were obtained for, and is 0 while the total-data and expenditure
// blocks are not there (no data loaded).
inline std::ptrdiff_t observedRows(const core::AnalysisState& s) {
    if (!(s.NumObs >= 1) || s.rows < 1)
        return 0;
    const std::ptrdiff_t n =
        s.NumObs >= s.rows ? s.rows : static_cast<std::ptrdiff_t>(std::floor(s.NumObs));
    const auto cells = static_cast<std::size_t>(n);
    const bool present = s.columnsT >= 1 && s.columnsE >= n &&
                         s.ptr_TotalData.size() >= cells * static_cast<std::size_t>(s.columnsT) &&
                         s.ptr_Expenditure.size() >= cells * static_cast<std::size_t>(s.columnsE);
    return present ? n : 0;
}

}  // namespace kavrel::tools
