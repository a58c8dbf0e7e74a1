#include "shell/commands.h"

#include <optional>
#include <string>
#include <utility>

#include "calc/calculator.h"
#include "core/analysis_state.h"
#include "core/shell_values.h"
#include "data/columns_dialog.h"
#include "data/info_dialog.h"
#include "data/reader.h"
#include "platform/services.h"
#include "reports/matrix_viewer.h"
#include "reports/result_panel.h"
#include "reports/results_file.h"
#include "reports/summary.h"
#include "reports/test_run.h"
#include "resources/about_dialog.h"
#include "resources/calc_dialog.h"
#include "resources/columns_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/matrix_dialog.h"
#include "resources/measures_dialog.h"
#include "resources/stats_dialog.h"
#include "resources/summary_dialog.h"
#include "shell/about.h"
#include "shell/export_command.h"
#include "shell/graph_window.h"
#include "shell/measures_window.h"
#include "shell/services.h"
#include "shell/startup.h"
#include "tools/statistics.h"
#include "tools/transformation.h"

namespace kavrel::shell {

using platform::Window;
namespace ids = resources::mainwin;

namespace {

// The result-related buttons, in the order UM_DISABLERESULTS disables them.
constexpr int kResultButtons[] = {ids::kSave,   ids::kClear,   ids::kUndo,  ids::kSummary,
                                  ids::kMatrix, ids::kConvert, ids::kStats, ids::kMeasures,
                                  ids::kExport, ids::kGraph};
// The buttons Begin enables, in its order.
constexpr int kBeginEnables[] = {ids::kSave,     ids::kClear,  ids::kBegin,   ids::kUndo,
                                 ids::kSummary,  ids::kMatrix, ids::kConvert, ids::kStats,
                                 ids::kMeasures, ids::kExport, ids::kGraph};

using core::Outcome;

// The out-of-memory path ends the program: it destroys the main window, which nothing else
// does while a command other than Close runs.
bool ranOutOfMemory(const Window& window, int id) {
    return id != ids::kClose && window.destroyed();
}

// True when a data file is loaded; otherwise tells the user what to do first.
bool dataLoaded(Window& window, const char* message) {
    if (!core::state().szFile.empty())
        return true;
    platform::beep();
    platform::messageBox(&window, message, kSelectDataFileCaption, platform::Icon::Information);
    return false;
}

Outcome Close(Window& window) {
    Outcome saved;
    if (window.item(ids::kSave).enabled()) {
        platform::beep();
        platform::Answer answer =
            platform::messageBox(&window, kSaveQuestion, kSaveQuestionCaption,
                                 platform::Icon::Question, platform::Buttons::YesNoCancel);
        if (answer == platform::Answer::Cancel)
            return Outcome::cancelled("the program goes on");
        if (answer == platform::Answer::Yes)
            saved = reports::SaveData(window);
    }
    platform::destroyWindow(window);
    return saved;
}

// Whether Open takes the file named by szFile as a table, its columns chosen: a table
// names its columns in its header, and the person chooses among them. Any other file is
// described.
bool opensAsTable(const core::AnalysisState& s) {
    if (!s.tableFormat.empty())
        return true;
    return s.tables == TableOpen::ChooseColumns && data::tableFormatOfName(s.szFile);
}

// What Open came to by the read its dialog ended with; a file that does not bear its
// description out is noted for a front end without windows.
Outcome opened(Window& window, const data::ReadSummary& read) {
    switch (read.result) {
        case data::ReadSummary::Result::Read: {
            Outcome done = Outcome::done();
            done.notes = data::descriptionWarnings(read.observationLines, read.anyNumber,
                                                   core::state().rows);
            return done;
        }
        case data::ReadSummary::Result::Unreadable:
            return Outcome::failed("the data file cannot be read");
        case data::ReadSummary::Result::NoMemory:
            return Outcome::failed("not enough memory");
        case data::ReadSummary::Result::NotRead:
            break;
    }
    if (ranOutOfMemory(window, ids::kOpen))
        return Outcome::failed("not enough memory");
    return Outcome::cancelled("the data were not described");
}

Outcome Open(Window& window) {
    window.command(ids::kClear);
    window.send(core::UM_DISABLERESULTS);
    core::ResetVars();
    PickDataFile(window, core::state().szFile);
    if (core::state().szFile.empty())
        return Outcome::cancelled("no data file was chosen");
    core::deleteMatrices();
    const std::intptr_t end =
        opensAsTable(core::state())
            ? platform::runModalDialog(resources::ColumnsTemplate(), &window, data::COLUMNSPROC)
            : platform::runModalDialog(resources::InfoTemplate(), &window, data::INFOPROC);
    return opened(window, data::summaryOfDialogResult(end));
}

Outcome Begin(Window& window) {
    if (!dataLoaded(window, kLoadBeforeBegin))
        return Outcome::refused(kLoadBeforeBegin);
    window.command(ids::kClear);
    for (int id : kBeginEnables)
        window.item(id).setEnabled(true);
    reports::StartRun();
    const int ran = BeginTest(window);
    if (ranOutOfMemory(window, ids::kBegin))
        return Outcome::failed("not enough memory");
    return ran ? Outcome::done() : Outcome::cancelled("the tests were cancelled");
}

// A command that works on the loaded data: the check, then its modal dialog.
Outcome withData(Window& window, const char* message, const platform::DialogTemplate& layout,
                 platform::DialogProc procedure) {
    if (!dataLoaded(window, message))
        return Outcome::refused(message);
    platform::runModalDialog(layout, &window, procedure);
    return Outcome::done();
}

// Math's dialog. A conversion changes the data the panel's run was made of: the results
// are cleared as a new description clears them, so that nothing shows or saves that run
// until Begin tests the converted data.
Outcome Convert(Window& window) {
    const core::ExpenditureMark before = core::expenditureMark(core::state());
    Outcome done = withData(window, kLoadBeforeConvert, resources::MathTemplate(), tools::MATHPROC);
    if (core::expenditureMark(core::state()) != before) {
        window.command(ids::kClear);
        window.send(core::UM_DISABLERESULTS);
    }
    return done;
}

// The matrix viewer; it fails when one of its OUTPUTs could not write its file.
Outcome Matrix(Window& window) {
    Outcome opened =
        withData(window, kLoadBeforeMatrix, resources::MatrixTemplate(), reports::MATRIXPROC);
    if (!opened.ok())
        return opened;
    const Outcome& outputs = reports::matrixViewer().outputs;
    return outputs.kind == Outcome::Kind::Failed ? outputs : Outcome::done();
}

Outcome Calculate(Window& window) {
    if (!core::hCalcBox)
        core::hCalcBox =
            platform::createModelessDialog(resources::CalcTemplate(), &window, calc::CALCDLGPROC);
    return Outcome::done();
}

void DisableResults(Window& window) {
    for (int id : kResultButtons)
        window.item(id).setEnabled(false);
}

void NoMemory(Window& window) {
    platform::beep();
    platform::messageBox(&window, kNoMemoryText, kFatalErrorCaption, platform::Icon::Stop);
    data::ReadSummary none;
    none.result = data::ReadSummary::Result::NoMemory;
    for (const auto* layout : {&resources::InfoTemplate(), &resources::ColumnsTemplate()})
        if (Window* dialog = platform::findOpenDialog(layout->name))
            platform::endDialog(*dialog, data::dialogResultOf(none));
    platform::destroyWindow(window);
}

}  // namespace

void setTableOpen(TableOpen how, std::optional<data::TableFormat> format) {
    core::AnalysisState& s = core::state();
    s.tables = how;
    s.tableFormat = format ? std::string(data::tableFormatName(*format)) : std::string();
}

TableOpen tableOpen() {
    return core::state().tables;
}

int BeginTest(Window& window) {
    reports::PrepareTests();
    std::optional<engine::TestValues> values;
    const platform::WorkEnd end =
        platform::runWork(&window, kBeginWorkTitle, [&](platform::WorkProgress& progress) {
            values = reports::ComputeTests([&](const char* test, int step, int steps) {
                progress.report(std::string("Testing ") + test, step, steps);
                return !progress.cancelled();
            });
        });
    if (end == platform::WorkEnd::Cancelled || !values) {
        reports::DiscardTests();
        window.send(core::UM_DISABLERESULTS);
        return 0;
    }
    reports::WriteTests(std::move(*values));
    return 1;
}

namespace {

Outcome dispatch(Window& window, int id) {
    switch (id) {
        case ids::kClose:
            return Close(window);
        case ids::kHelp:
            ShowProgramHelp(window);
            return Outcome::done();
        case ids::kOpen:
            return Open(window);
        case ids::kBegin:
            return Begin(window);
        case ids::kClear:
            reports::ClearTerms(window);
            return Outcome::done();
        case ids::kSave:
            return reports::SaveData(window);
        case ids::kUndo:
            reports::UndoTerms(window);
            return Outcome::done();
        case ids::kAbout:
            platform::runModalDialog(resources::AboutTemplate(), &window, ABOUTDLGPROC);
            return Outcome::done();
        case ids::kSummary:
            return withData(window, kLoadBeforeSummary, resources::SummaryTemplate(),
                            reports::SUMMARYPROC);
        case ids::kStats:
            return withData(window, kLoadBeforeStats, resources::StatsTemplate(), tools::STATSPROC);
        case ids::kConvert:
            return Convert(window);
        case ids::kMatrix:
            return Matrix(window);
        case ids::kMeasures:
            return withData(window, kLoadBeforeMeasures, resources::MeasuresTemplate(),
                            MEASURESPROC);
        case ids::kCalculate:
            return Calculate(window);
        case ids::kExport:
            return ExportResults(window);
        case ids::kGraph:
            return ShowGraph(window);
        default:
            return Outcome::refused("no such command");
    }
}

}  // namespace

Outcome RunCommand(Window& window, int id) {
    // Long work reads and writes the analysis state: no command may start beside it.
    if (platform::working()) {
        platform::beep();
        return Outcome::refused(kBusyRefusal);
    }
    const bool alive = !window.destroyed();
    Outcome outcome = dispatch(window, id);
    // The out-of-memory path ends the program, whatever the command had come to.
    return alive && ranOutOfMemory(window, id) ? Outcome::failed("not enough memory") : outcome;
}

void Kavrel_OnCommand(Window& window, int id, int) {
    RunCommand(window, id);
}

std::intptr_t WNDPROC(Window& window, unsigned message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
    switch (message) {
        case platform::msg::kCreate:
            return Kavrel_OnCreate(window) ? 0 : -1;
        case platform::msg::kDestroy:
            Kavrel_OnDestroy(window);
            // Once the window really goes, nothing may reach it through hwnd any more.
            if (window.destroyed() && core::hwnd == &window)
                core::hwnd = nullptr;
            return 0;
        case platform::msg::kCommand:
            Kavrel_OnCommand(window, static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case platform::msg::kTimer:
            Kavrel_OnTimer(window, static_cast<int>(wParam));
            return 0;
        case core::UM_DISABLERESULTS:
            DisableResults(window);
            return 1;
        case core::UM_NOMEMORY:
            NoMemory(window);
            return 1;
        default:
            return platform::defaultProcedure(window, message, wParam, lParam);
    }
}

}  // namespace kavrel::shell
