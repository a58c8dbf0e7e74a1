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

// The writers' watch over all the tables of an export: a table's rows count on from those
// of the tables before it.
WriteWatch overAll(const std::vector<Table>& tables, const ExportWatch& watch) {
    WriteWatch writing{watch.cancel, {}, watch.completing};
    if (!watch.step)
        return writing;
    std::size_t rows = 0;
    for (const Table& table : tables)
        rows += table.rows;
    writing.step = [&tables, &watch, rows](const Table& table, std::size_t row) {
        std::size_t before = 0;
        for (const Table& earlier : tables) {
            if (&earlier == &table)
                break;
            before += earlier.rows;
        }
        watch.step(table.title, before + row, rows);
    };
    return writing;
}

bool stopped(const ExportWatch& watch) {
    return watch.cancel && watch.cancel->load();
}

Exported exportCsv(const std::filesystem::path& file, const std::vector<Table>& tables,
                   const ExportWatch& watch) {
    Exported exported;
    const WriteWatch writing = overAll(tables, watch);
    for (const Table& table : tables) {
        const std::filesystem::path target = csvFileOf(file, table);
        if (stopped(watch)) {
            exported.outcome =
                core::Outcome::cancelled(target.string() + " was not written: cancelled");
            return exported;
        }
        exported.outcome = writeCsv(target, table, writing);
        if (!exported.outcome.ok())
            return exported;
        exported.files.push_back(target);
    }
    return exported;
}

Exported exportLatex(const std::filesystem::path& file,
                     const std::optional<engine::MeasureValues>& measures,
                     const ExportWatch& watch) {
    const std::vector<MeasureRow> rows =
        measures ? measureRows(*measures) : std::vector<MeasureRow>{};
    const std::string text =
        latexText(panelRows(), rows, watch.source.empty() ? core::state().szFile : watch.source);
    if (stopped(watch))
        return {core::Outcome::cancelled(file.string() + " was not written: cancelled")};
    Exported exported{writeLatex(file, text)};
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
                   const std::optional<engine::MeasureValues>& measures, const ExportWatch& watch) {
    const std::optional<Kind> kind = kindOf(file);
    if (!kind)
        return {core::Outcome::refused(file.string() + ": not a file to export to (name it " +
                                       kKnownExtensions + ")")};
    if (!runExportable())
        return {core::Outcome::refused(kNothingToExport)};
    switch (*kind) {
        case Kind::Csv:
            return exportCsv(file, runTables(measures), watch);
        case Kind::Latex:
            return exportLatex(file, measures, watch);
        case Kind::Xlsx:
            break;
    }
    const std::vector<Table> tables = runTables(measures);
    Exported exported{writeXlsx(file, tables, kSheetRows, overAll(tables, watch))};
    if (exported.outcome.ok())
        exported.files.push_back(file);
    return exported;
}

}  // namespace kavrel::exports
