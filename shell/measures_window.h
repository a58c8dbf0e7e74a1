// The dialog "Measures": the efficiency indices, the SARP count, Bronars' power and the
// predictive success of the data the main window holds, measured as long work (with its
// progress and Cancel) once the dialog is on the screen, and again on Compute with the
// search limits typed into it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/measures_run.h"
#include "platform/window.h"

namespace kavrel::shell {

// Fills the dialog when it opens, opens its help topic on Help, ends with 1 on OK and on
// Cancel (Escape, the window menu's Close).
bool MEASURESPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                  std::intptr_t lParam);

// The limits of each search (Houtman-Maks, Varian's index, the least money pump): the
// solver's branch-and-bound nodes (of the first two) and the seconds of each. They last
// from one opening of the dialog to the next.
struct MeasureLimits {
    std::int64_t nodes = engine::kDefaultSolverWork;
    std::int64_t seconds = static_cast<std::int64_t>(engine::kDefaultSeconds);
};
// The limits the dialog opens with: the last ones the person set (the defaults at first),
// kept in the analysis state for the rest of the program's run.
MeasureLimits measureLimits();
void setMeasureLimits(const MeasureLimits& limits);
inline constexpr std::int64_t kLeastLimit = 1;  // of the nodes and of the seconds
inline constexpr std::int64_t kMostNodes = 1000000000;
inline constexpr std::int64_t kMostSeconds = 86400;

// How a search's best found reads: "N of n" when proven, else "at least N of n — not
// proven largest"; an index the search keeps as small as it can, "at most V — not proven
// least".
std::string keptText(std::int64_t kept, std::int64_t of, bool proven);
std::string leastText(const std::string& value, bool proven);

inline constexpr const char* kMeasuresWorkTitle = "Measures";
inline constexpr const char* kMeasuringNote = "Measuring\u2026";
inline constexpr const char* kCancelledNote =
    "Cancelled: no measures shown. Press Compute to measure again.";
inline constexpr const char* kNotProvenWithinNodes =
    "Not proven within the node limit: more nodes may find more.";
inline constexpr const char* kNotProvenWithinSeconds =
    "Not proven within the time limit: more seconds may find more.";
inline constexpr const char* kNotProvenWithinLimits =
    "Not proven within the limits: more nodes or seconds may find more.";
// What the dialog says of limits out of their ranges.
std::string limitsRefusal();

// Beyond this many multiplications (draws x observations^2 x goods, a few seconds) the
// power is not drawn.
inline constexpr double kMeasuresWork = 1e10;

// Context number of the dialog's help topic.
inline constexpr unsigned long kMeasuresHelpContext = 274;

}  // namespace kavrel::shell
