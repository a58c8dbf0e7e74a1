#include "shell/export_command.h"

#include <filesystem>
#include <optional>
#include <string>

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "engine/measures_run.h"
#include "exports/export_run.h"
#include "exports/run_tables.h"
#include "platform/services.h"
#include "reports/matrix_files.h"

namespace kavrel::shell {
namespace {

platform::SaveRequest exportRequest() {
    return {kExportCaption,
            {{"Excel workbook", "xlsx"}, {"CSV files, one a list", "csv"}, {"LaTeX tables", "tex"}},
            kExportSuggestedName,
            core::programDirectory().string()};
}

// The measures the Measures dialog showed, or those that take no search.
engine::MeasureValues exportedMeasures(const engine::MeasureWatch& watch) {
    if (std::optional<engine::MeasureValues> shown = engine::lastMeasuresOfState())
        return *shown;
    engine::MeasureRequest cheap;
    cheap.ccei = true;
    cheap.axioms = true;
    return engine::measuresOfStateAside(cheap, watch);
}

// The steps of the progress window: the rows written, in thousandths of them all.
constexpr int kWriteSteps = 1000;

// The measures, then the files, as long work away from the windows; the export is
// cancelled when the person stopped it at either.
exports::Exported exportAsWork(platform::Window& window, const std::string& file) {
    exports::Exported exported{core::Outcome::cancelled(kExportCancelled)};
    // A cancel that comes after the last file was written leaves the export whole: it is
    // told as done.
    platform::runWork(&window, kExportWorkTitle, [&](platform::WorkProgress& progress) {
        engine::MeasureWatch measuring;
        measuring.cancel = &progress.cancelFlag();
        measuring.step = [&](const std::string& name, int step, int steps) {
            progress.report("Measuring: " + name, step, steps);
        };
        const engine::MeasureValues measures = exportedMeasures(measuring);
        if (measures.cancelled || progress.cancelled())
            return;
        exports::ExportWatch writing;
        writing.cancel = &progress.cancelFlag();
        writing.step = [&](const std::string& list, std::size_t written, std::size_t rows) {
            const double part = rows ? static_cast<double>(written) / rows : 0.0;
            progress.report("Writing " + list, static_cast<int>(part * kWriteSteps), kWriteSteps);
        };
        writing.completing = [&] {
            progress.report(kCompressingWorkbook, kWriteSteps, kWriteSteps);
        };
        exported = exports::exportRun(file, measures, writing);
    });
    return exported;
}

std::string filesText(const std::vector<std::filesystem::path>& files) {
    std::string text;
    for (const std::filesystem::path& file : files)
        text.append(text.empty() ? "" : "\n").append(file.string());
    return text;
}

core::Outcome refuse(platform::Window& window, const char* text, const char* caption) {
    platform::beep();
    platform::messageBox(&window, text, caption, platform::Icon::Information);
    return core::Outcome::refused(text);
}

}  // namespace

core::Outcome ExportResults(platform::Window& window) {
    if (core::state().szFile.empty())
        return refuse(window, kLoadBeforeExport, "Select Data File");
    if (!exports::runExportable())
        return refuse(window, kBeginBeforeExport, kExportCaption);
    const std::string file = platform::pickSaveFile(window, exportRequest());
    if (file.empty())
        return core::Outcome::cancelled("no file was chosen");
    const exports::Exported exported = exportAsWork(window, file);
    if (exported.outcome.kind == core::Outcome::Kind::Cancelled) {
        if (!exported.files.empty())
            platform::messageBox(
                &window,
                std::string(kExportCancelled) + "\n\nWritten before:\n" + filesText(exported.files),
                kExportCaption, platform::Icon::Information);
        return exported.outcome;
    }
    if (!exported.outcome.ok()) {
        std::string text = exported.outcome.why;
        if (!exported.files.empty())
            text += "\n\nWritten before:\n" + filesText(exported.files);
        platform::messageBox(&window, text, reports::kWriteErrorCaption,
                             platform::Icon::Exclamation);
        return exported.outcome;
    }
    platform::messageBox(&window, "Results exported to:\n" + filesText(exported.files),
                         kExportCaption, platform::Icon::Information);
    return core::Outcome::done();
}

}  // namespace kavrel::shell
