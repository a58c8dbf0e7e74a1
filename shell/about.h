// The About box: the program's name and two figures of the machine it runs on, the free
// memory and the free space of the current disk drive, taken when the box opens.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace kavrel::shell {

// The box's procedure: fills the box when it opens and ends it with 1 on OK. Every other
// command is left alone, so Escape and the window menu's Close do not close the box.
bool ABOUTDLGPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                  std::intptr_t lParam);

// Writes the free memory in kilobytes of 1,024 bytes into field 2000 (" 12056K free") and
// the free disk space in megabytes of 1,000,000 bytes, one decimal, into field 2001
// (" 122.9 Mb"). The figures are computed in 64 bits, so that today's memory and disks
// show whole.
void AboutSystem(platform::Window& dialog);

}  // namespace kavrel::shell
