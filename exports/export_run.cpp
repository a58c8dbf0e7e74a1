#include "exports/export_run.h"

#include <algorithm>
#include <cctype>

#include "core/analysis_state.h"
#include "exports/csv_file.h"
#include "exports/latex_file.h"
#include "exports/run_tables.h"
#include "exports/xlsx_file.h"

namespace kavrel::exports {
namespace {

Exported exportCsv(const std::filesystem::path& file, const std::vector<Table>& tables) {
    Exported exported;
    for (const Table& table : tables) {
        const std::filesystem::path target = csvFileOf(file, table);
        exported.outcome = writeCsv(target, table);
        if (!exported.outcome.ok())
            return exported;
        exported.files.push_back(target);
    }
    return exported;
}

Exported exportLatex(const std::filesystem::path& file,
                     const std::optional<engine::MeasureValues>& measures) {
    const std::vector<MeasureRow> rows =
        measures ? measureRows(*measures) : std::vector<MeasureRow>{};
    Exported exported{writeLatex(file, latexText(panelRows(), rows, core::state().szFile))};
    if (exported.outcome.ok())
        exported.files.push_back(file);
    return exported;
}

}  // namespace

std::optional<Kind> kindOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".csv")
        return Kind::Csv;
    if (extension == ".tex")
        return Kind::Latex;
    if (extension == ".xlsx")
        return Kind::Xlsx;
    return std::nullopt;
}

Exported exportRun(const std::filesystem::path& file,
                   const std::optional<engine::MeasureValues>& measures) {
    const std::optional<Kind> kind = kindOf(file);
    if (!kind)
        return {core::Outcome::refused(file.string() + ": not a file to export to (name it " +
                                       kKnownExtensions + ")")};
    if (!runExportable())
        return {core::Outcome::refused(kNothingToExport)};
    switch (*kind) {
        case Kind::Csv:
            return exportCsv(file, runTables(measures));
        case Kind::Latex:
            return exportLatex(file, measures);
        case Kind::Xlsx:
            break;
    }
    Exported exported{writeXlsx(file, runTables(measures))};
    if (exported.outcome.ok())
        exported.files.push_back(file);
    return exported;
}

}  // namespace kavrel::exports
