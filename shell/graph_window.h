// The Graph command: the picture of the revealed preferences of the data the last Begin
// tested (their graph, or beyond kGraphObservations observations their matrix), in a
// window of its own.
#pragma once

#include "core/outcome.h"
#include "platform/window.h"

namespace kavrel::shell {

// Refused, with the program's box, when no data are loaded; failed, with a box that says
// why, when the picture cannot be drawn.
core::Outcome ShowGraph(platform::Window& window);

inline constexpr const char* kGraphCaption = "Graph";
inline constexpr const char* kLoadBeforeGraph =
    "Please load a data file first, and generate some results, then press the Graph button.";

}  // namespace kavrel::shell
