// What a run shows, once for every front end: each value's key (in the JSON, within its
// section), its column (in a panel's CSV), its label (where a person reads it) and the
// form of its text. The result panel, the text and JSON output of kavrel-batch, the
// bindings' values and the panel's rows all name and write their values through this
// table, so that a value reads the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures_run.h"
#include "engine/statistics.h"
#include "engine/test_run.h"
#include "engine/value_sink.h"

namespace kavrel::engine {

enum class Form {
    Count,     // a count: its N-digit form while exact, plain digits beyond
    Digits,    // the N-digit form (printf %.Ng)
    Whole,     // plain decimal digits
    Shortest,  // the shortest text that reads back as the same double (the measures')
};

// A value: column null where a panel's row does not hold it, label null where no person
// reads it by a name.
struct Shown {
    const char* key;     // within its section of the JSON
    const char* column;  // of the panel's CSV
    const char* label;   // for a person
    Form form;
    int digits;
};

// An object of the layout (a section of the JSON, a heading of the text output), or
// (key null) values of no object of their own: a line of the text output that holds
// several, or the run's own members. Its section is its name in the exported tables of a
// run (null where none stands under it).
struct Group {
    const char* key;
    const char* label;
    const char* section;
};

namespace shown {
// The run's sections.
inline constexpr Group kWarp{"warp", "WARP Results", "WARP"};
inline constexpr Group kGarp{"garp", "GARP Results", "GARP"};
inline constexpr Group kTsur{"tsur", "Tsur's Test Statistic for GARP", "Tsur's test for GARP"};
inline constexpr Group kStats{"stats", "Statistics of the expenditures", nullptr};
inline constexpr Group kMeasures{"measures", "Measures", nullptr};
// The summary and the verdict, members of the run itself.
inline constexpr Group kOutcome{nullptr, nullptr, "Summary"};
// A section's values as numbers, beside its texts (the JSON's).
inline constexpr Group kValues{"values", nullptr, nullptr};

inline constexpr Shown kFormatVersion{"format_version", nullptr, nullptr, Form::Whole, 0};
inline constexpr Shown kObservations{"observations", "observations", "n", Form::Count, 2};

// WARP
inline constexpr Shown kWarpViolations{"violations", "warp_violations", "Violations", Form::Count,
                                       4};
inline constexpr Shown kPairsIJ{"pairs_ij", nullptr, "Observations (i, j)", Form::Whole, 0};
inline constexpr Shown kPairsJI{"pairs_ji", nullptr, "Observations (j, i)", Form::Whole, 0};
inline constexpr Shown kAboveDiagonal{"above_diagonal", "above_diagonal", "Above Diagonal",
                                      Form::Whole, 0};
inline constexpr Shown kBelowDiagonal{"below_diagonal", "below_diagonal", "Below Diagonal",
                                      Form::Whole, 0};
inline constexpr Shown kPairsOfObservations{"pairs_of_observations", nullptr,
                                            "Pairs of observations", Form::Whole, 0};
// A WARP pair's columns: the labels and i's ratio E[i][j] / E[i][i].
inline constexpr TableColumn kPairColumns[] = {
    {"i", TableColumn::Label}, {"j", TableColumn::Label}, {"ratio", TableColumn::Number}};

// GARP
inline constexpr Shown kGarpViolations{"violations", "garp_violations", "Violations", Form::Count,
                                       4};
inline constexpr Shown kViolationsList{"violations_list", nullptr, nullptr, Form::Whole, 0};
// The pairs the Tsur test read.
inline constexpr Shown kRecorded{"recorded", nullptr, nullptr, Form::Whole, 0};
// A GARP violation's columns: the labels, bundle i's cost at j's prices E[j][i] and j's
// own spending E[j][j].
inline constexpr TableColumn kViolationColumns[] = {{"i", TableColumn::Label},
                                                    {"j", TableColumn::Label},
                                                    {"cost_i", TableColumn::Number},
                                                    {"cost_j", TableColumn::Number}};

// Tsur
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

inline constexpr Shown kSummary{"summary", nullptr, "Summary of Results", Form::Whole, 0};
inline constexpr Shown kVerdict{"verdict", "verdict", "Verdict", Form::Whole, 0};

// The statistics of the expenditures, as the Stats dialog shows them.
inline constexpr Shown kMean{"mean", nullptr, "Mean", Form::Digits, 4};
inline constexpr Shown kStandardDeviation{"standard_deviation", nullptr, "Standard Deviation",
                                          Form::Digits, 4};
inline constexpr Shown kSkewness{"skewness", nullptr, "Moment coefficient of skewness",
                                 Form::Digits, 4};
inline constexpr Shown kKurtosis{"kurtosis", nullptr, "Moment coefficient of kurtosis",
                                 Form::Digits, 4};
// The four, each with its member, in the order the dialog, the text output and the JSON
// show them.
struct ShownStatistic {
    const Shown* shown;
    std::optional<double> Statistics::*value;
};
inline constexpr ShownStatistic kStatistics[] = {
    {&kMean, &Statistics::mean},
    {&kStandardDeviation, &Statistics::standardDeviation},
    {&kSkewness, &Statistics::skewness},
    {&kKurtosis, &Statistics::kurtosis}};

// The measures, within "measures" and their own objects.
inline constexpr Group kCceiIndices{nullptr, "Critical cost efficiency index", nullptr};
inline constexpr Shown kCcei{"ccei", "ccei", "GARP", Form::Shortest, 0};
inline constexpr Shown kCceiWarp{"ccei_warp", "ccei_warp", "WARP", Form::Shortest, 0};
inline constexpr Shown kCceiSarp{"ccei_sarp", "ccei_sarp", "SARP", Form::Shortest, 0};

inline constexpr Group kSarp{"sarp", "SARP", nullptr};
inline constexpr Shown kSarpViolations{"violations", "sarp_violations", "SARP violations",
                                       Form::Whole, 0};

// What a search says beside its value: whether it is proven, what stopped it ("no",
// "work", "time", "failed") and how it failed.
inline constexpr Shown kStopped{"stopped", nullptr, nullptr, Form::Whole, 0};
inline constexpr Shown kSearchError{"error", nullptr, nullptr, Form::Whole, 0};

inline constexpr Group kHoutmanMaks{"houtman_maks", "Houtman-Maks index", nullptr};
inline constexpr Shown kHmKept{"kept", "hm_kept", "observations kept", Form::Whole, 0};
// The dropped observations by their labels.
inline constexpr Shown kHmDropped{"dropped", "hm_dropped", "dropped", Form::Shortest, 0};
inline constexpr Shown kHmExact{"exact", "hm_exact", nullptr, Form::Whole, 0};

inline constexpr Group kVarian{"varian", "Varian's index", nullptr};
inline constexpr Shown kVarianIndex{"index", "varian", nullptr, Form::Shortest, 0};
inline constexpr Shown kVarianEfficiencies{"efficiencies", nullptr, nullptr, Form::Shortest, 0};
inline constexpr Shown kVarianExact{"exact", "varian_exact", nullptr, Form::Whole, 0};

// The least and largest money pump index, shares of a violating cycle's spending.
inline constexpr Group kMoneyPump{"mpi", "Money pump index", nullptr};
inline constexpr Shown kMpiMin{"min", "mpi_min", "least", Form::Shortest, 0};
inline constexpr Shown kMpiMax{"max", "mpi_max", "largest", Form::Shortest, 0};
inline constexpr Shown kMpiExact{"exact", "mpi_exact", nullptr, Form::Whole, 0};

// Homotheticity and quasilinearity: whether every cycle passes, the least value and its
// cycle by the observations' labels.
inline constexpr Group kHarp{"harp", "Homotheticity (HARP)", nullptr};
inline constexpr Shown kHarpHolds{"holds", "harp", nullptr, Form::Whole, 0};
inline constexpr Shown kHarpEfficiency{"efficiency", "harp_efficiency", "efficiency",
                                       Form::Shortest, 0};
inline constexpr Shown kHarpCycle{"cycle", nullptr, "least cycle", Form::Shortest, 0};
inline constexpr Group kQuasilinear{"quasilinear", "Quasilinearity", nullptr};
inline constexpr Shown kQuasilinearHolds{"holds", "quasilinear", nullptr, Form::Whole, 0};
inline constexpr Shown kQuasilinearGap{"gap", "quasilinear_gap", "gap", Form::Shortest, 0};
inline constexpr Shown kQuasilinearCycle{"cycle", nullptr, "least cycle", Form::Shortest, 0};

inline constexpr Group kPower{"power", nullptr, nullptr};
inline constexpr Shown kBronars{"bronars", "power", "Bronars' power", Form::Shortest, 0};
inline constexpr Shown kDraws{"draws", nullptr, "draws", Form::Whole, 0};
inline constexpr Shown kSeed{"seed", nullptr, "seed", Form::Whole, 0};
inline constexpr Shown kPowerStandardError{"standard_error", "power_standard_error",
                                           "standard error", Form::Shortest, 0};
inline constexpr Shown kPredictiveSuccess{"predictive_success", "predictive_success",
                                          "Predictive success", Form::Shortest, 0};

inline constexpr Group kAtEfficiency{"at_efficiency", "Violations at the efficiency", nullptr};
inline constexpr Shown kEfficiency{"e", "e", "At efficiency", Form::Shortest, 0};
inline constexpr Shown kGarpAtE{"garp", "garp_at_e", "GARP", Form::Whole, 0};
inline constexpr Shown kSarpAtE{"sarp", "sarp_at_e", "SARP", Form::Whole, 0};
inline constexpr Shown kWarpAtE{"warp", "warp_at_e", "WARP", Form::Whole, 0};

// A measure where a person reads it beside the others (the Measures dialog, the LaTeX
// table), where the text output and the files hold its shortest exact text.
inline constexpr Shown kMeasureAtAGlance{nullptr, nullptr, nullptr, Form::Digits, 6};
}  // namespace shown

// The text of a value in its form.
std::string textOf(const Shown& shown, double value);
std::string textOf(const Shown& shown, std::int64_t value);
// The same for a value that may be undefined: "undefined" then (empty in the shortest
// form, where a reader of numbers takes an empty field as none).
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
// The verdict's letter as a text, empty for none.
std::string verdictText(const RunTexts& texts);
// The texts as members keyed by their columns, in the result panel's order: observations,
// the WARP and GARP counts, the Tsur test's texts and the iterations.
void describeTexts(const RunTexts& texts, ValueSink& sink);

// The measures as the text output reads them, a line each, in the order they are
// described.
std::vector<std::string> measureLines(const MeasureValues& measures);

// A cycle test (homotheticity, quasilinearity) as a person reads it beside the other
// measures: "holds", or "fails, " and its `value` ("fails, efficiency 0.997373"); why it
// could not be made, where it could not.
std::string cycleTestGlance(const MeasureValues::CycleTest& test, const Shown& value);

// The variance of a run, when it is defined.
inline std::optional<double> varianceOf(const analysis::LogVariance& v) {
    return v.defined ? std::optional<double>(v.value) : std::nullopt;
}

}  // namespace kavrel::engine
