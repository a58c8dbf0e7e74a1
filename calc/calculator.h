// The calculator: a modeless window ("Calc") beside the main window, open while
// core::hCalcBox holds it. Its buttons append to the display, evaluate it (calc/evaluation.h)
// or edit it (calc/display.h); between commands it keeps nothing but the display text and
// the history list.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace kavrel::calc {

// The calculator's message handler. The initialisation message and every command of a
// button answer true; anything else (the display's own notifications, the cancel command of
// the Escape key) answers false and does nothing. Exit destroys the window and empties
// core::hCalcBox.
bool CALCDLGPROC(platform::Window& calc, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam);

// Seeds the standard pseudo-random generator with the low 16 bits of the current time in
// seconds; the random button draws from it.
void randomize();

}  // namespace kavrel::calc
