// The summary of results: the dialog "Summary of Results", which repeats the Tsur test
// values and the violation counts of the main window's result panel and gives the verdict
// that the variance of the log of expenditures and the two test values lead to.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window.h"

namespace kavrel::reports {

// The dialog's procedure: fills the dialog when it opens, opens its help topic on Help,
// and ends with 1 on OK and on Cancel (Escape, the window menu's Close).
bool SUMMARYPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam);

// Fills the dialog from the result panel of the main window (core::hwnd). The texts of
// the panel's fields 1028, 1029, 1003, 1030 and 1020 replace sigma1Buff, sigma5Buff,
// TsurVarBuff, GarpNum and WarpNum (at most 9, 9, 19, 9 and 9 characters), and the
// variance parsed from TsurVarBuff replaces TsurVar. The verdict compares the numbers of
// these texts, not the values the tests computed; when the variance equals either test
// value there is none.
void SummaryOfResults(platform::Window& dialog);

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

// Context number of the dialog's help topic.
inline constexpr unsigned long kSummaryHelpContext = 273;

}  // namespace kavrel::reports
