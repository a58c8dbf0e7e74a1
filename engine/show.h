// What a run shows, once for every front end: each value's key (in the JSON, within its
// section), its column (in a panel's CSV), its label (where a person reads it) and the
// form of its text. The result panel, the text and JSON output of kavrel-batch and the
// panel's rows all write their texts through this table, so that a value reads the same
// everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/test_run.h"

namespace kavrel::engine {

enum class Form {
    Count,   // a count: its N-digit form while exact, plain digits beyond
    Digits,  // the N-digit form (printf %.Ng)
    Whole,   // plain decimal digits
};

struct Shown {
    const char* key;     // within its section of the JSON
    const char* column;  // of the panel's CSV
    const char* label;   // for a person
    Form form;
    int digits;
};

namespace shown {
inline constexpr Shown kObservations{"observations", "observations", "n", Form::Count, 2};
inline constexpr Shown kWarpViolations{"violations", "warp_violations", "Violations", Form::Count,
                                       4};
inline constexpr Shown kAboveDiagonal{"above_diagonal", "above_diagonal", "Above Diagonal",
                                      Form::Whole, 0};
inline constexpr Shown kBelowDiagonal{"below_diagonal", "below_diagonal", "Below Diagonal",
                                      Form::Whole, 0};
inline constexpr Shown kGarpViolations{"violations", "garp_violations", "Violations", Form::Count,
                                       4};
inline constexpr Shown kRho{"rho", "rho", "rho", Form::Digits, 6};
inline constexpr Shown kChiSquare1{"chi_square_1", "chi_square_1", "chi-square (1%)", Form::Digits,
                                   6};
inline constexpr Shown kChiSquare5{"chi_square_5", "chi_square_5", "chi-square (5%)", Form::Digits,
                                   6};
inline constexpr Shown kSigma1{"sigma_1", "sigma_1", "sigma (1%)", Form::Digits, 4};
inline constexpr Shown kSigma5{"sigma_5", "sigma_5", "sigma (5%)", Form::Digits, 4};
inline constexpr Shown kCompareWith{"compare_with", "compare_with", "Compare with", Form::Digits,
                                    5};
inline constexpr Shown kIterations{"iterations", "iterations", "Iteration(s) to satisfy GARPe",
                                   Form::Whole, 0};
inline constexpr Shown kVerdict{"verdict", "verdict", "Verdict", Form::Whole, 0};
}  // namespace shown

// The text of a value in its form.
std::string textOf(const Shown& shown, double value);
// The same for a value that may be undefined: "undefined" then.
std::string textOf(const Shown& shown, const std::optional<double>& value);

inline constexpr const char* kUndefined = "undefined";

// "count of total", as the diagonal counts read.
std::string ofTotal(std::int64_t count, std::int64_t total);

// The texts of a run's values, as the result panel shows them.
struct RunTexts {
    std::string observations;
    std::string warpViolations;
    std::string aboveDiagonal, belowDiagonal;
    std::string garpViolations;
    std::string rho, chiSquare1, chiSquare5, sigma1, sigma5;
    std::string compareWith;
    std::string iterations;
    char verdict = 0;  // 'A' to 'D', 0 for none
};
// `observations` is NumObs; `garpCount` the violations counted (the whole list's).
RunTexts textsOf(const TestValues& values, double observations);

// The variance of a run, when it is defined.
inline std::optional<double> varianceOf(const analysis::LogVariance& v) {
    return v.defined ? std::optional<double>(v.value) : std::nullopt;
}

}  // namespace kavrel::engine
