// The dialog "Measures": the efficiency indices, the SARP count, Bronars' power and the
// predictive success of the data the main window holds.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace kavrel::shell {

// Fills the dialog when it opens, opens its help topic on Help, ends with 1 on OK and on
// Cancel (Escape, the window menu's Close).
bool MEASURESPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                  std::intptr_t lParam);

// Beyond this many multiplications (draws x observations^2 x goods, a few seconds) the
// power is not drawn.
inline constexpr double kMeasuresWork = 1e10;

// Context number of the dialog's help topic.
inline constexpr unsigned long kMeasuresHelpContext = 274;

}  // namespace kavrel::shell
