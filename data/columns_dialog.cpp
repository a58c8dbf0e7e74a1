#include "data/columns_dialog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "data/reader.h"
#include "data/table_file.h"
#include "platform/services.h"
#include "resources/columns_dialog.h"

namespace kavrel::data {
namespace {

namespace cols = resources::columns;

const char* kindOf(TableFormat format) {
    switch (format) {
        case TableFormat::Csv:
            return "CSV table";
        case TableFormat::Tsv:
            return "TSV table";
        case TableFormat::Dta:
            return "Stata data file";
        case TableFormat::Sav:
            return "SPSS data file";
    }
    return "";
}

// The format of the file named by szFile: the one the front end names for every file,
// else its name's; Open opens the dialog only for a file that has one.
std::optional<TableFormat> formatOfFile() {
    const core::AnalysisState& s = core::state();
    if (!s.tableFormat.empty())
        return tableFormatNamed(s.tableFormat);
    return tableFormatOfName(s.szFile);
}

void dataError(platform::Window& dialog, const std::string& text) {
    platform::beep();
    platform::messageBox(&dialog, text, kDataErrorCaption, platform::Icon::Stop);
}

// Open has released the previous data: with the name gone, nothing is loaded.
void cancel(platform::Window& dialog) {
    core::state().szFile.clear();
    platform::endDialog(dialog, dialogResultOf(ReadSummary{}));
}

// The lists hold the header's columns; a file whose header cannot be read ends the dialog
// as Cancel does, after a box with the reason.
void fill(platform::Window& dialog) {
    const std::filesystem::path path = core::state().szFile;
    const std::optional<TableFormat> format = formatOfFile();
    if (!format) {
        dataError(dialog, kNotATableText);
        cancel(dialog);
        return;
    }
    auto names = tableColumnNames(path, *format);
    if (auto* error = std::get_if<TableError>(&names)) {
        dataError(dialog, error->text);
        cancel(dialog);
        return;
    }
    const auto& header = std::get<std::vector<std::string>>(names);
    dialog.item(cols::kFile)
        .setText(core::format(kColumnsFileFormat, path.filename().string().c_str(), kindOf(*format),
                              header.size()));
    for (int id : {cols::kLabel, cols::kPrices, cols::kQuantities}) {
        platform::Control& list = dialog.item(id);
        list.reserveItems(header.size());
        for (const std::string& name : header)
            list.addString(name);
    }
    // The label is most often the first column.
    dialog.item(cols::kLabel).selectItemRange(true, 0, 0);
}

// The names of the marked entries of a list, in its order.
std::vector<std::string> marked(const platform::Control& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.count(); ++i)
        if (list.isItemSelected(i))
            names.emplace_back(list.item(i));
    return names;
}

// The choice, or nothing when it is incomplete: one label column, and as many price as
// quantity columns, at least one each.
std::optional<TableColumns> chosenColumns(platform::Window& dialog) {
    TableColumns columns;
    std::vector<std::string> label = marked(dialog.item(cols::kLabel));
    columns.prices = marked(dialog.item(cols::kPrices));
    columns.quantities = marked(dialog.item(cols::kQuantities));
    if (label.size() != 1 || columns.prices.empty() ||
        columns.prices.size() != columns.quantities.size())
        return std::nullopt;
    columns.label = std::move(label.front());
    return columns;
}

// OK: a complete choice is read; a file that refuses it keeps the dialog open for another
// choice, and loaded data end it.
void accept(platform::Window& dialog) {
    const std::optional<TableColumns> columns = chosenColumns(dialog);
    if (!columns) {
        platform::beep();
        platform::messageBox(&dialog, kIncompleteColumnsText, kIncompleteColumnsCaption,
                             platform::Icon::Exclamation);
        return;
    }
    const std::optional<TableFormat> format = formatOfFile();
    if (!format) {
        cancel(dialog);
        return;
    }
    auto table = readTableFile(core::state().szFile, *format, *columns);
    if (auto* error = std::get_if<TableError>(&table)) {
        dataError(dialog, error->text);
        return;
    }
    const ReadSummary read = LoadTable(dialog, std::get<Table>(table));
    // Out of memory, the program's own path has ended the dialog already.
    if (!dialog.ended())
        platform::endDialog(dialog, dialogResultOf(read));
}

}  // namespace

bool COLUMNSPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    if (message == platform::msg::kInitDialog) {
        fill(dialog);
        return true;
    }
    if (message != platform::msg::kCommand || lParam != platform::notify::kClicked)
        return false;
    switch (static_cast<int>(wParam)) {
        case cols::kOk:
            accept(dialog);
            return true;
        case cols::kCancel:
            cancel(dialog);
            return true;
        case cols::kHelp:
            platform::showHelp(&dialog, platform::HelpCommand::Context, kColumnsHelpContext);
            return true;
        default:
            return false;
    }
}

}  // namespace kavrel::data
