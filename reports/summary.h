// The summary of results: the dialog "Summary of Results", which repeats the Tsur test
// values and the violation counts of the main window's result panel and gives the verdict
// that the variance of the log of expenditures and the two test values lead to.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/verdict.h"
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

using engine::kVerdictA;
using engine::kVerdictB;
using engine::kVerdictC;
using engine::kVerdictD;
using engine::verdictLetter;
using engine::verdictOfTexts;

// Context number of the dialog's help topic.
inline constexpr unsigned long kSummaryHelpContext = 273;

}  // namespace kavrel::reports
