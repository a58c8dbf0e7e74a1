// The lists of the run the analysis state holds, as tables: the result panel, the WARP
// pairs, the GARP violations, the measures, and the four matrices of the matrix viewer
// (expenditure, GARP, GARPe, WARP) with the observations' labels as row and column
// headers. Numbers are the run's values at full precision, texts as the window shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures_run.h"
#include "exports/table.h"

namespace kavrel::exports {

// A row of the result panel: its group of the window, its key (the panel CSV's column),
// its label and its text as the window shows them, and its value (NaN: none, or
// undefined).
struct PanelRow {
    std::string section;
    std::string key;
    std::string label;
    std::string text;
    double value;
};

// The rows of the panel of the last run, in the window's order: WARP, Tsur's test, GARP,
// the verdict.
std::vector<PanelRow> panelRows();

// A measure as a row: its key in the measures' one layout, members joined by dots
// ("houtman_maks.kept"; the k-th element of a list from 1: "varian.efficiencies.3"), and
// its value.
struct MeasureRow {
    enum class Kind { Number, Integer, Text, Boolean };
    std::string key;
    Kind kind = Kind::Number;
    double number = 0;
    std::int64_t integer = 0;  // an integer, or a boolean as 0 and 1
    std::string text;
    bool isList = false;  // an element of a list of numbers
};
std::vector<MeasureRow> measureRows(const engine::MeasureValues& values);
// The key of a member within an object's key (empty: none), as a measure's row holds it.
std::string memberKey(std::string_view object, std::string_view member);

// Whether the state holds a run whose lists can be exported: Begin ran over the data as
// they are now (none loaded, none tested, or changed since by Convert: no).
bool runExportable();

// The tables of the last run, in the order above; the measures only when there are any.
// Makes the GARP closure when the test left it owed. The tables read the analysis state
// and the last run's values when they are written: both must stay as they are until then.
std::vector<Table> runTables(const std::optional<engine::MeasureValues>& measures);

}  // namespace kavrel::exports
