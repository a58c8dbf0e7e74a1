// Descriptive statistics of the observed expenditures (the diagonal of the expenditure
// matrix) and the dialog "Stats" that shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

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

// The text of a statistic in its field: the 4-digit form, or "undefined".
std::string statisticText(const std::optional<double>& value);

// Computes the statistics of the loaded expenditures and writes them into the dialog's
// four fields; the mean and the standard deviation are written first.
void DoStats(platform::Window& dialog);

// The dialog's procedure: only OK closes it (Escape and the window menu's Close do not).
bool STATSPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
               std::intptr_t lParam);

inline constexpr const char* kUndefined = "undefined";
// Context number of the dialog's help topic.
inline constexpr unsigned long kStatsHelpContext = 272;

}  // namespace kavrel::tools
