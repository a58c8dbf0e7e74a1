// The calculator's "=" and function buttons: the display text is added to the history,
// evaluated with a fresh parser, tested against the function's domain, and replaced by the
// result in its 5-digit form. A refused argument leaves the display as it is and names the
// text as typed, not its value. Angles are radians throughout.
#pragma once

#include "platform/window.h"

namespace kavrel::calc {

inline constexpr const char* kDomainErrorCaption = "Domain Error";
inline constexpr const char* kTanDomainFormat = "%s is not a valid number for tan";
inline constexpr const char* kAsinDomainFormat = "%s is not a valid number for asin";
inline constexpr const char* kAcosDomainFormat = "%s is not a valid number for acos";
inline constexpr const char* kLnDomainFormat = "%s is not a valid number for ln";
inline constexpr const char* kLn10DomainFormat = "%s is not a valid number for ln10";
inline constexpr const char* kSqrtDomainFormat = "%s is not a valid number for sqrt";

// An exponential too large for a double shows the largest finite double, after this notice.
inline constexpr const char* kOverflowCaption = "Calculator";
inline constexpr const char* kOverflowFormat =
    "%s is too large a number for exp: the result shown is the largest number the calculator "
    "can hold.";

// Evaluates the display for the button `id` ("=" or a function button) and returns true;
// returns false, doing nothing, for any other id.
bool EvaluateDisplay(platform::Window& calc, int id);

}  // namespace kavrel::calc
