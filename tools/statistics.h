// Descriptive statistics of the observed expenditures (the diagonal of the expenditure
// matrix) and the dialog "Stats" that shows them.
#pragma once

#include <cstdint>
#include <span>

#include "engine/statistics.h"
#include "platform/window.h"

namespace kavrel::tools {

using engine::Statistics;

// The statistics of x_1 .. x_N as engine::expenditureStatistics forms them.
inline Statistics ExpenditureStatistics(double N, std::span<const double> x) {
    return engine::expenditureStatistics(N, x);
}

// The statistics of the loaded expenditures, as the dialog shows them.
Statistics LoadedStatistics();

// Computes the statistics of the loaded expenditures and writes their texts
// (engine::shown's rows of the statistics) into the dialog's four fields; the mean and the
// standard deviation are written first.
void DoStats(platform::Window& dialog);

// The dialog's procedure: only OK closes it (Escape and the window menu's Close do not).
bool STATSPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
               std::intptr_t lParam);

// Context number of the dialog's help topic.
inline constexpr unsigned long kStatsHelpContext = 272;

}  // namespace kavrel::tools
