#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/closure.h"
#include "analysis/column_reader.h"
#include "analysis/garp.h"
#include "core/analysis_state.h"
#include "core/entry_list.h"
#include "core/number_text.h"
#include "core/shell_values.h"
#include "shell/resources/main_window.h"

namespace kavrel::analysis {
namespace {

namespace ids = resources::mainwin;

platform::Control& panel(int id) {
    return core::hwnd->item(id);
}

// M[i][j] = 1 when bundle j cost no more than observation i's own expenditure at i's prices.
void directRelation(core::AnalysisState& s) {
    const std::ptrdiff_t n = s.rows;
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        const double* cost = core::rowStart(s.ptr_Expenditure, s.columnsE, i);
        double* relation = core::rowStart(s.ptr_M, s.columnsE, i);
        const double own = cost[i - 1];
        for (std::ptrdiff_t j = 0; j < n; ++j)
            relation[j] = own >= cost[j] ? 1.0 : 0.0;
    }
}

// Observation j (P) is strictly directly revealed preferred to i (Q), which the closure
// says is revealed preferred to j; the cost is bundle i at j's prices.
void reportViolation(core::AnalysisState& s, std::ptrdiff_t i, std::ptrdiff_t j) {
    s.vio += 1;
    s.numViolationsG += 1;
    // The pair list has room for `rows` pairs; later violations are counted, not recorded.
    if (s.vio <= s.rows) {
        s.ptr_i[static_cast<std::size_t>(s.vio - 1)] = i;
        s.ptr_j[static_cast<std::size_t>(s.vio - 1)] = j;
    }
    const std::string lj = core::digitForm(core::element(s.ptr_TotalData, s.columnsT, j, 1), 4);
    const std::string li = core::digitForm(core::element(s.ptr_TotalData, s.columnsT, i, 1), 4);
    std::string text = core::format("%s(P) and %s(Q): %.4f", lj.c_str(), li.c_str(),
                                    core::element(s.ptr_Expenditure, s.columnsE, j, i));
    panel(ids::kGarpList).addString(text);
    core::appendEntry(s.GarpVioBuff, text);
}

}  // namespace

int TransitiveClosure() {
    core::AnalysisState& s = core::state();
    // The loops count to NumObs; they never pass the rows the matrix has.
    const double bound = std::clamp(std::floor(s.NumObs), 0.0, static_cast<double>(s.rows));
    closeRelation(s.ptr_M, s.columnsE, bound >= 0 ? static_cast<std::ptrdiff_t>(bound) : 0);
    return 1;
}

int ComputeGARP() {
    core::AnalysisState& s = core::state();
    s.vio = 0;
    s.GarpNum.clear();
    panel(ids::kGarpList).resetContent();

    directRelation(s);
    TransitiveClosure();

    // (i, j) violates when i is revealed preferred to j and bundle i was strictly cheaper
    // than j's own at j's prices.
    const std::ptrdiff_t n = s.rows;
    ColumnReader costs(s.ptr_Expenditure, s.columnsE, n);
    const double* own = costs.diagonal();
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        const double* relation = core::rowStart(s.ptr_M, s.columnsE, i);
        const double* bundleI = costs.column(i);  // bundleI[j - 1] = E[j][i]
        for (std::ptrdiff_t j = 1; j <= n; ++j)
            if (relation[j - 1] == 1.0 && own[j - 1] > bundleI[j - 1])
                reportViolation(s, i, j);
    }

    s.GarpNum = core::countText(s.numViolationsG, 4);
    panel(ids::kGarpViolations).setText(s.GarpNum);
    return 1;
}

}  // namespace kavrel::analysis
