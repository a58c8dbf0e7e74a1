// The data description dialog ("Info"): previews the chosen file and asks for the header
// lines to skip, the placement method and the matrix sizes; its OK reads the file. It ends
// with what the read found (data::dialogResultOf; nothing read when it is cancelled).
#pragma once

#include <cstdint>

#include "core/common_texts.h"
#include "platform/window.h"

namespace kavrel::data {

bool INFOPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
              std::intptr_t lParam);
// Fills the preview list with every line of the file named by szFile.
void SeeQuickView(platform::Window& dialog);
// 0 when the description is complete: skip lines and method chosen, equal column counts,
// every field filled, and at least one observation and one good. Otherwise shows the
// warning and returns 1.
int CheckConditions();

// The letters that make a field's text "not a number".
inline constexpr const char* Alpha = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";

inline constexpr const char* kPreviewErrorText = core::kUnableToReadText;
inline constexpr const char* kPreviewErrorCaption = core::kFileReadErrorCaption;
inline constexpr const char* kNotANumberFormat = "%s is not a number. Please enter a number.";
inline constexpr const char* kNotANumberCaption = "Input Error";
inline constexpr const char* kIncompleteText =
    "You have not fully informed Kavrel about your data.  Please fill in all of the fields "
    "before continuing.";
inline constexpr const char* kIncompleteCaption = core::kSelectionErrorCaption;
// Context number of the dialog's help topic.
inline constexpr unsigned long kInfoHelpContext = 262;

}  // namespace kavrel::data
