// The run as the command line prints it: the engine's layout of its values
// (engine/run_layout.h) as one JSON object, or as labelled lines that read like the
// result panel.
#pragma once

#include <ostream>

#include "apps/batch/json_writer.h"
#include "engine/run_layout.h"
#include "platform/window.h"

namespace kavrel::batch {

// The run that Begin left in the analysis state (reports::LastTestValues, over the state's
// expenditures, labels and NumObs), with the result panel's lines of its lists: the main
// window's own entries, not copies, so that the window must outlive the view. The
// statistics and the measures are the caller's to add.
engine::RunView runOfState(const platform::Window& main);
// One JSON object, keys in the layout's order, written as it goes (two spaces a level).
void printJson(std::ostream& out, const engine::RunView& run);
// The same in two parts: the tests' members (every list of the run), then the rest (the
// summary, the statistics and the measures, which may be filled in between).
void printJsonTests(JsonWriter& json, const engine::RunView& run);
void printJsonRest(JsonWriter& json, const engine::RunView& run);
// Labels and values, as a person reads the panel.
void printText(std::ostream& out, const engine::RunView& run);

}  // namespace kavrel::batch
