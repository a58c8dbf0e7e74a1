#include "core/derived_matrices.h"

#include <algorithm>

#include "core/shell_values.h"
#include "platform/services.h"

namespace kavrel::core {
namespace {

void copyRow(const Matrix& block, const AnalysisState& s, std::ptrdiff_t r, double* out) {
    const double* row = rowStart(block, s.columnsE, r);
    std::copy(row, row + s.rows, out);
}

// Keeps one matrix in its own block; false when the block cannot be had.
bool keep(AnalysisState& s, Matrix& block, Derived& from,
          void (*row)(const AnalysisState&, std::ptrdiff_t, double*)) {
    if (from != Derived::FromExpenditures)
        return true;
    Matrix copy;
    if (!copy.obtain(static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.columnsE))) {
        from = Derived::NotMade;
        return false;
    }
    for (std::ptrdiff_t r = 1; r <= s.rows; ++r)
        row(s, r, rowStart(copy, s.columnsE, r));
    block = std::move(copy);
    from = Derived::Kept;
    return true;
}

}  // namespace

void warpRow(const AnalysisState& s, std::ptrdiff_t r, double* out) {
    switch (s.ratios) {
        case Derived::Kept:
            copyRow(s.ptr_WARP, s, r, out);
            return;
        case Derived::FromExpenditures: {
            const double* costs = rowStart(s.ptr_Expenditure, s.columnsE, r);
            const double own = costs[r - 1];
            for (std::ptrdiff_t j = 0; j < s.rows; ++j)
                out[j] = warpRatio(costs[j], own);
            return;
        }
        case Derived::NotMade:
            std::fill(out, out + s.rows, 0.0);
            return;
    }
}

void garpeRow(const AnalysisState& s, std::ptrdiff_t r, double* out) {
    switch (s.adjusted) {
        case Derived::Kept:
            copyRow(s.ptr_ExpenditureE, s, r, out);
            return;
        case Derived::FromExpenditures:
            copyRow(s.ptr_Expenditure, s, r, out);
            out[r - 1] = s.ptr_e[static_cast<std::size_t>(r - 1)] * out[r - 1];
            return;
        case Derived::NotMade:
            std::fill(out, out + s.rows, 0.0);
            return;
    }
}

void garpRow(const AnalysisState& s, std::ptrdiff_t r, double* out) {
    const auto row = static_cast<std::size_t>(r - 1);
    for (std::ptrdiff_t j = 0; j < s.rows; ++j)
        out[j] = row < s.ptr_M.size() && s.ptr_M.test(row, static_cast<std::size_t>(j)) ? 1.0 : 0.0;
}

bool keepDerivedMatrices() {
    AnalysisState& s = state();
    bool ok = keep(s, s.ptr_WARP, s.ratios, warpRow);
    ok = keep(s, s.ptr_ExpenditureE, s.adjusted, garpeRow) && ok;
    if (!ok && hwnd)
        hwnd->send(UM_NOMEMORY);
    return ok;
}

}  // namespace kavrel::core
