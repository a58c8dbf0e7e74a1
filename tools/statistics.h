// Descriptive statistics of the observed expenditures (the diagonal of the expenditure
// matrix) and the dialog "Stats" that shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/window.h"

namespace kavrel::tools {

// The four statistics; a value that cannot be formed (a division by zero, or sums too
// large for a double) is absent.
struct Statistics {
    std::optional<double> mean;
    std::optional<double> standardDeviation;  // divisor N - 1
    std::optional<double> skewness;           // moment coefficient m3 / s^3, s = sqrt(|v|)
    std::optional<double> kurtosis;           // moment coefficient m4 / v^2 (3 for a normal)
};

// The statistics of x_1 .. x_N, with N as the divisor of the means (the loop stops at
// the last value given). The moments about the mean use the divisor N and are formed from
// the four power sums in one pass, in the order the program has always used; the standard
// deviation uses N - 1.
Statistics ExpenditureStatistics(double N, std::span<const double> x);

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
