// The few program-wide values of the application shell that the other subsystems use.
#pragma once

#include "platform/window.h"

namespace kavrel::core {

// The main window, while it exists.
inline platform::Window* hwnd = nullptr;
// The modeless calculator window, while it is open.
inline platform::Window* hCalcBox = nullptr;

// Private messages of the main window.
inline constexpr unsigned UM_DISABLERESULTS = platform::msg::kUser + 1;  // 1025
inline constexpr unsigned UM_NOMEMORY = platform::msg::kUser + 2;        // 1026

}  // namespace kavrel::core
