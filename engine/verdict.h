// The verdict of the Tsur test: where the variance of the log of expenditures stands
// against the two test values, and the text that says what it means.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrel::engine {

// The summary reads the panel's texts as far as the result buffers held them: one
// character less than their sizes of 10 (test values, counts) and 20 (the variance) bytes.
inline constexpr std::size_t kShortLimit = 9;
inline constexpr std::size_t kVarianceLimit = 19;

// The verdict for the variance v against the test values s1 (1%) and s5 (5%), by strict
// comparisons: 'A' to 'D' as below, 0 when v equals either of them.
char verdictLetter(double v, double s1, double s5);
// The verdict of the panel's texts as the dialog reads them (the variance, sigma 1% and
// 5%: as far as the result buffers hold them, then their leading numbers).
char verdictOfTexts(std::string_view variance, std::string_view sigma1, std::string_view sigma5);

// The four verdicts, printf formats filled with three numbers: V, the variance of the log
// of expenditures, and the two test values. The double blanks belong to the texts.

// V below both test values: the violation of GARP is significant at both levels.
// Filled with V, S1, S5.
inline constexpr const char* kVerdictA =
    "The Tsur test results show that the variance of the  log of expenditures, %.3f, is "
    "less than the Tsur test value of %.3f at the 1%% and  %.3f at the 5%% levels of "
    "significance. This indicates that we should reject  the null hypothesis in favor of "
    "the alternative and conclude that the TRUE underlying  structure of the data violates "
    "GARP as well.  More specifically, the violation  of GARP by the observed data is "
    "sufficiently large to imply that  the TRUE data generating process violates GARP.";
// V above both test values: the violation is not significant. Filled with V, S1, S5.
inline constexpr const char* kVerdictB =
    "The Tsur test results show that the variance of the log of expenditures, %.3f, is "
    "greater than the Tsur test value of %.3f at the 1%% and %.3f at the 5%% levels of "
    "significance. This indicates that we should not reject the null hypothesis and "
    "conclude that the TRUE underlying structure of the data does not violate GARP as "
    "well. More specifically, the violation of GARP by the observed data is NOT "
    "sufficiently large to imply that the TRUE data generating process violates GARP.";
// V below the 1% value only (S5 < V < S1). Filled with V, S1, S5.
inline constexpr const char* kVerdictC =
    "The Tsur test results show that the variance of the log of expenditures, %.3f, is "
    "less than the Tsur test value of %.3f at the 1%% level of significance but not at the "
    "5%% level of significance, %.3f. This indicates that we should reject the null "
    "hypothesis in favor of the alternative for the value at the 1%% level (and not reject "
    "the null at the 5%% level) and conclude that the TRUE underlying structure of the "
    "data violates GARP at the 1%% level (but not at the 5%% level), as well.";
// V below the 5% value only (S1 < V < S5). Filled with V, S5, S1: the 5% value comes
// first.
inline constexpr const char* kVerdictD =
    "The Tsur test results show that the variance of the log of expenditures, %.3f, is "
    "less than the Tsur test value of %.3f at the 5%% level of significance but not at the "
    "1%% level of significance, %.3f. This indicates that we should not reject the null "
    "hypothesis at the 5%% level (but that we should reject the null at the 1%% level) and "
    "conclude that the TRUE underlying structure of the data does not violate GARP at the "
    "1%% level (but that the TRUE underlying structure of the data violates GARP,  at the "
    "5%% level), as well.";
// The verdict's text for its letter (empty for none), filled with V, S1 and S5 as its
// format asks.
std::string verdictText(char letter, double v, double s1, double s5);
// The summary's text from the panel's texts as the dialog reads them (see verdictOfTexts),
// filled with the numbers it read.
std::string summaryOfTexts(std::string_view variance, std::string_view sigma1,
                           std::string_view sigma5);

}  // namespace kavrel::engine
