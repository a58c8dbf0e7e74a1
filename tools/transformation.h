// Transformations of the loaded data in place (base-10 log, natural log, exponential) and
// the dialog "Math" that chooses one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/analysis_state.h"
#include "core/common_texts.h"
#include "platform/window.h"

namespace kavrel::tools {

// Values of Convert.
inline constexpr std::int16_t kConvertLog10 = 0;
inline constexpr std::int16_t kConvertLogE = 1;
inline constexpr std::int16_t kConvertExponent = 2;
inline constexpr std::int16_t kConvertNone = 3;

// One information box to show over the dialog.
struct Notice {
    const char* text;
    const char* caption;
};

// Applies the transformation that s.Convert names to the prices and quantities of the
// total data (rows 1..NumObs, columns 2..columnsT; the labels in column 1 stay) and to
// the whole expenditure matrix (rows and columns 1..NumObs), each value as it stands, so
// that transformations accumulate. A logarithm of a value <= 0 is 0. An exponential too
// large for a double (of a value above about 709.78, or of +infinity) is the largest
// finite double; the exponential of -infinity is 0.
//
// Returns the boxes to show, in order: the confirmation, then, when any exponential was
// too large, one notice of it. For any other Convert nothing changes and the list is empty.
std::vector<Notice> TransformData(core::AnalysisState& s);

// Transforms the loaded data by Convert and shows the boxes, owned by the dialog, without
// a beep.
void DataConversion(platform::Window& dialog);

// The dialog's procedure. Convert stays open until a choice is marked; Convert and Cancel
// (also Escape and the window menu's Close) set Convert to 3 and end the dialog, with the
// results 1 and 0.
bool MATHPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
              std::intptr_t lParam);

inline constexpr const char* kNoChoiceText =
    "You have not chosen the method of transformation.  Please choose one if you wish to "
    "continue, otherwise cancel this option.";
inline constexpr const char* kNoChoiceCaption = core::kSelectionErrorCaption;
inline constexpr const char* kTransformedCaption = "Data Transformed";
inline constexpr const char* kLog10Text = "Data successfully logged to the base 10";
inline constexpr const char* kLogEText = "Data successfully logged to the base e";
inline constexpr const char* kExponentText = "Data successfully transformed exponentially";
inline constexpr const char* kExponentOverflowText =
    "Some values were too large for the exponential function.  Each of them has been set to "
    "the largest number this computer can hold (about 1.8e+308).";
// Context number of the dialog's help topic.
inline constexpr unsigned long kMathHelpContext = 265;

}  // namespace kavrel::tools
