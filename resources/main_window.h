// The main window's template "Kavrel" and the ids of its controls.
#pragma once

#include "platform/template.h"

namespace kavrel::resources {

namespace mainwin {
// The result panel.
inline constexpr int kWarpPairsIJ = 1031;     // list "Observations (i, j)"
inline constexpr int kWarpPairsJI = 1032;     // list "Observations (j, i)"
inline constexpr int kAboveDiagonal = 1022;   // "Above Diagonal:"
inline constexpr int kBelowDiagonal = 1023;   // "Below Diagonal:"
inline constexpr int kWarpViolations = 1020;  // WARP "Violations: "
inline constexpr int kObservations = 1024;    // "n  ="
inline constexpr int kRho = 1025;
inline constexpr int kChiSquare1 = 1026;
inline constexpr int kChiSquare5 = 1027;
inline constexpr int kSigma1 = 1028;
inline constexpr int kSigma5 = 1029;
inline constexpr int kCompareWith = 1003;     // "Compare with:"
inline constexpr int kGarpViolations = 1030;  // GARP "Violations:"
inline constexpr int kGarpList = 1033;        // the GARP violations
// The clock field.
inline constexpr int kClock = 1046;
// The command buttons.
inline constexpr int kBegin = 1040;
inline constexpr int kStats = 1043;
inline constexpr int kMatrix = 1058;
inline constexpr int kConvert = 1044;
inline constexpr int kOpen = 1038;
inline constexpr int kClear = 1041;
inline constexpr int kSave = 1045;
inline constexpr int kUndo = 1048;
inline constexpr int kSummary = 1039;
inline constexpr int kClose = 1035;
inline constexpr int kCalculate = 7000;
inline constexpr int kMeasures = 1059;
inline constexpr int kAbout = 1037;
inline constexpr int kHelp = 1036;
inline constexpr int kExport = 1060;  // the run's lists to CSV, LaTeX or XLSX
}  // namespace mainwin

const platform::DialogTemplate& MainWindowTemplate();

}  // namespace kavrel::resources
