/*
 * Cuts a table into subjects by its id column and copies out one subject's rows on request.
 * tablePanel refuses empty ids, then the constructor finds the runs and makes the warnings once;
 * after that subject only reads. Runs hold row indices, not pointers, so they stay right when the
 * panel is moved along with its table.
 */
#include "data/table_panel.h"

#include <functional>
#include <string_view>
#include <utility>

#include "data/repeated_ids.h"

namespace kavrel::data {
namespace {

constexpr const char* kEmptyIdText = "the subject id is empty: each row names its subject";

}  // namespace

std::variant<TablePanel, TableError> tablePanel(Table table, const std::string& subjectColumn) {
    for (std::size_t row = 0; row < table.subjects.size(); ++row)
        if (table.subjects[row].empty())
            return TableError{"line " + std::to_string(table.lines[row]) + ", column '" +
                              subjectColumn + "': " + kEmptyIdText};
    return TablePanel(std::move(table));
}

TablePanel::TablePanel(Table table) : table_(std::move(table)) {
    const std::vector<std::string>& ids = table_.subjects;
    // Only neighbouring rows are compared: the ids a, a, b, a give three runs, of 2, 1 and 1 rows,
    // and the last is a second subject named a.
    for (std::size_t row = 0; row < ids.size(); ++row)
        if (runs_.empty() || ids[runs_.back().first] != ids[row])
            runs_.push_back({row, 1});
        else
            ++runs_.back().count;
    auto idOf = [this](std::size_t k) { return std::string_view(table_.subjects[runs_[k].first]); };
    std::vector<std::size_t> hashes(runs_.size());
    for (std::size_t k = 0; k < runs_.size(); ++k)
        hashes[k] = std::hash<std::string_view>{}(idOf(k));
    const auto scattered = repeatedIds(
        runs_.size(), idOf, [&hashes](std::size_t k) { return hashes[k]; },
        repeatedIdParts(runs_.size()));
    warnings_ = scatteredSubjectWarnings(scattered, idOf, [this](std::size_t k) {
        return static_cast<std::size_t>(table_.lines[runs_[k].first]);
    });
}

PanelSubject TablePanel::subject(std::size_t k) const {
    const Run& run = runs_[k];
    const auto goods = static_cast<std::size_t>(table_.goods);
    const auto from = static_cast<std::ptrdiff_t>(run.first);
    const auto to = static_cast<std::ptrdiff_t>(run.first + run.count);
    const auto cells = static_cast<std::ptrdiff_t>(goods);
    PanelSubject s;
    s.id = table_.subjects[run.first];
    s.labels.assign(table_.labels.begin() + from, table_.labels.begin() + to);
    // These arrays hold `goods` cells a row: with 3 goods, a run of 2 rows from row 4 takes cells
    // 12 to 17, while its labels and lines are entries 4 and 5.
    s.prices.assign(table_.prices.begin() + from * cells, table_.prices.begin() + to * cells);
    s.quantities.assign(table_.quantities.begin() + from * cells,
                        table_.quantities.begin() + to * cells);
    s.lines.assign(table_.lines.begin() + from, table_.lines.begin() + to);
    return s;
}

}  // namespace kavrel::data
