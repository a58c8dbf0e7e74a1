// The matrix viewer ("Data Used in Analysis"): shows the raw observations or one of the
// expenditure, GARP, GARPe and WARP matrices as lines of a list, one line a row, and
// writes the matrix on display to its file (reports/matrix_files.h).
#pragma once

#include <cstdint>

#include "core/analysis_state.h"
#include "core/common_texts.h"
#include "core/outcome.h"
#include "platform/window.h"

namespace kavrel::reports {

bool MATRIXPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                std::intptr_t lParam);

// The views. Each fills list 1001 and title 1002 of the viewer `dialog`; the caller has
// emptied the list. Lines are built whole, however long.
//
// Raw observations: the first LinesSkip lines of the data file as it holds them (fewer
// when the file has become shorter), then one line per observation from ptr_TotalData:
// the label "%.1f", then each further column "%14.4f". When the file cannot be opened the
// user is told, the list stays empty and the title is left as it was.
void SeeMatrix(platform::Window& dialog);
// One line per row: the label's 4-digit form, three blanks, then each value "%14.4f".
void MatrixExpenditures(platform::Window& dialog);
void MatrixGARP(platform::Window& dialog);
void MatrixGARPe(platform::Window& dialog);
void MatrixWARP(platform::Window& dialog);

// What the viewer keeps while a dialog is open: the analysis state's (its described
// hMatList, dwStringExt and wLBWidth, and the outputs that failed).
using core::MatrixViewerState;
const MatrixViewerState& matrixViewer();

inline constexpr const char* kRawTitleFormat = "Raw Observations: %.2f";
inline constexpr const char* kExpenditureTitleFormat = "Expenditure Matrix: %.1f x %.1f";
inline constexpr const char* kGarpTitleFormat = "GARP Matrix: %.1f x %.1f";
inline constexpr const char* kGarpeTitleFormat = "GARPe Matrix: %.1f x %.1f";
inline constexpr const char* kWarpTitleFormat = "WARP Matrix: %.1f x %.1f";

// OUTPUT turns the raw view away: its title contains this mark.
inline constexpr const char* kRawTitleMark = "Raw";
inline constexpr const char* kDuplicateText =
    "This series is already on your disk. Choose one of the matrix buttons if you would like "
    "an output.";
inline constexpr const char* kDuplicateCaption = "Duplicate Data";
inline constexpr const char* kRawReadErrorText = core::kUnableToReadText;
inline constexpr const char* kRawReadErrorCaption = core::kFileReadErrorCaption;
// Context number of the viewer's help topic.
inline constexpr unsigned long kMatrixHelpContext = 264;

}  // namespace kavrel::reports
