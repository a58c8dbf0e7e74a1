// The command layer: every button of the main window arrives here as a command.
#pragma once

#include <cstdint>
#include <optional>

#include "core/analysis_state.h"
#include "core/outcome.h"
#include "data/table_file.h"
#include "platform/window.h"

namespace kavrel::shell {

// The procedure of the main window class.
std::intptr_t WNDPROC(platform::Window& window, unsigned message, std::uintptr_t wParam,
                      std::intptr_t lParam);
// Runs the command of the button `id`; ids without a command do nothing.
void Kavrel_OnCommand(platform::Window& window, int id, int code);
// The same, telling the caller what the command came to: the one path by which both the
// window's buttons and a front end such as kavrel-batch run the commands. Open's notes
// are what a front end without windows tells of a file that does not bear its
// description out.
core::Outcome RunCommand(platform::Window& window, int id);
// How Open takes a file whose name is a table's (core::TableOpen): the desktop program
// chooses columns; the default describes, for a front end that answers Info from its own
// options (kavrel-batch with --format text reads a file of any name as the program's
// text). With a format, every file Open takes is a table of that format, its columns
// chosen in "Columns", whatever its name (kavrel-batch --format csv). It lasts for the
// rest of the program's run.
using core::TableOpen;
void setTableOpen(TableOpen how, std::optional<data::TableFormat> format = std::nullopt);
TableOpen tableOpen();
// Runs the three tests in their fixed order, as long work (platform::runWork) whose values
// the panel then shows. Returns 1; 0 when the person cancelled the work, which leaves no
// results (the panel as Clear left it, the result buttons disabled).
int BeginTest(platform::Window& window);
// The title of the tests' progress, and what a command pressed while long work runs says.
inline constexpr const char* kBeginWorkTitle = "Testing the data";
inline constexpr const char* kBusyRefusal = "the program is busy with long work";

inline constexpr const char* kSelectDataFileCaption = "Select Data File";
inline constexpr const char* kLoadBeforeBegin =
    "Please load a data file first, then press Begin Test button.";
inline constexpr const char* kLoadBeforeSummary =
    "Please load a data file first, and generate some results, then press the Summary button.";
inline constexpr const char* kLoadBeforeStats =
    "Please load a data file first, then press the Stats button.";
inline constexpr const char* kLoadBeforeConvert =
    "Please load a data file first, then press the Math button.";
inline constexpr const char* kLoadBeforeMeasures =
    "Please load a data file first, then press the Measures button.";
inline constexpr const char* kLoadBeforeMatrix =
    "Please load a data file first, then press Matrix button.";
inline constexpr const char* kSaveQuestion = "Do you want to save?";
inline constexpr const char* kSaveQuestionCaption = "Save Data";
inline constexpr const char* kNoMemoryText =
    "Your computer does not have enough memory to continue. Please free up some memory then "
    "re-start this program. This program will now terminate.";
inline constexpr const char* kFatalErrorCaption = "Fatal Error";

}  // namespace kavrel::shell
