// The Graph command: the pictures of the data the last Begin tested, in a window of their
// own, a page each: the revealed preferences' graph (beyond kGraphObservations
// observations their matrix), the matrix, the efficiencies and the power.
#pragma once

#include "core/outcome.h"
#include "platform/window.h"

namespace kavrel::shell {

// Refused, with the program's box, when no data are loaded. A page that cannot be drawn
// says why on the page. A page is drawn as long work (platform::runWork: the efficiencies
// and the power of large data take a while); a page whose drawing was cancelled says so.
core::Outcome ShowGraph(platform::Window& window);

inline constexpr const char* kGraphCaption = "Graph";
inline constexpr const char* kLoadBeforeGraph =
    "Please load a data file first, and generate some results, then press the Graph button.";
inline constexpr const char* kDataChanged =
    "the data have changed since the window opened: press Graph again";
inline constexpr const char* kDrawingCancelled = "its drawing was cancelled: press Graph again";
// The title of the progress window while a page is drawn: "Drawing the Efficiencies".
inline constexpr const char* kDrawingTitle = "Drawing the ";

}  // namespace kavrel::shell
