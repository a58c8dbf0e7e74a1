#include "resources/measures_dialog.h"

#include "resources/rows.h"

namespace kavrel::resources {

namespace {

// A measure's row: its label, and the field (never typed into) that shows it, named by
// the measure for assistive technology; the label stands a unit below the field's top.
struct MeasureRow {
    const char* label;
    int labelX, labelWidth;
    int id, y;
    const char* name;
};

platform::DialogTemplate build() {
    using namespace measures;
    constexpr MeasureRow kRows[] = {
        {"GARP:", 50, 40, kCceiGarp, 17, "Critical cost efficiency index GARP"},
        {"WARP:", 50, 40, kCceiWarp, 29, "Critical cost efficiency index WARP"},
        {"SARP:", 50, 40, kCceiSarp, 41, "Critical cost efficiency index SARP"},
        {"SARP violations:", 6, 84, kSarpViolations, 57, "SARP violations"},
        {"Houtman-Maks, kept:", 6, 84, kHoutmanMaks, 69, "Houtman-Maks index, observations kept"},
        {"Varian's index:", 6, 84, kVarian, 81, "Varian's index"},
        {"Money pump, least:", 6, 84, kMoneyPumpLeast, 93, "Money pump index, least"},
        {"Money pump, largest:", 6, 84, kMoneyPumpLargest, 105, "Money pump index, largest"},
        {"Bronars' power:", 6, 84, kPower, 121, "Bronars' power"},
        {"Standard error:", 6, 84, kPowerError, 133, "Standard error of the power"},
        {"Predictive success:", 6, 84, kPredictiveSuccess, 145, "Predictive success"},
        {"Homotheticity:", 6, 84, kHomothetic, 187, "Homotheticity (HARP)"},
        {"Quasilinearity:", 6, 84, kQuasilinear, 199, "Quasilinearity"},
    };
    constexpr int kBelow = 40;  // the rows under the structure's section move down
    // The fields are wide enough for a search's value with its word that it is not proven.
    platform::DialogTemplate t = rows::dialog("Measures", "Measures", 256, 232 + kBelow, 12);
    t.controls.push_back(rows::label("Critical cost efficiency index", 6, 5, 168, 9));
    t.controls.push_back(rows::label("Structure of preferences", 6, 175, 168, 9));
    for (const MeasureRow& row : kRows) {
        t.controls.push_back(rows::label(row.label, row.labelX, row.y + 1, row.labelWidth, 9));
        t.controls.push_back(rows::named(rows::valueField(row.id, 96, row.y, 154, 10), row.name));
    }
    t.controls.push_back({kDraws, platform::ControlKind::StaticText, "", 6, 160, 244, 9,
                          platform::style::kNone});
    t.controls.push_back(rows::label("Search limits:", 6, 176 + kBelow, 54, 9));
    const unsigned typed = platform::style::kBorder | platform::style::kAutoHScroll;
    t.controls.push_back(
        rows::named({kNodeLimit, platform::ControlKind::Edit, "", 62, 175 + kBelow, 36, 10, typed},
                    "Solver nodes"));
    t.controls.push_back(rows::label("nodes,", 100, 176 + kBelow, 26, 9));
    t.controls.push_back(rows::named(
        {kSecondsLimit, platform::ControlKind::Edit, "", 128, 175 + kBelow, 30, 10, typed},
        "Seconds"));
    t.controls.push_back(rows::label("seconds", 160, 176 + kBelow, 34, 9));
    t.controls.push_back(rows::pushButton(kCompute, "&Compute", 198, 173 + kBelow, 52, 14));
    t.controls.push_back({kNote, platform::ControlKind::StaticText, "", 6, 191 + kBelow, 244, 9,
                          platform::style::kNone});
    t.controls.push_back(rows::pushButton(kOk, "&OK", 86, 207 + kBelow, 30, 18));
    t.controls.push_back(rows::pushButton(kHelp, "&Help", 140, 207 + kBelow, 30, 18));
    return t;
}

}  // namespace

const platform::DialogTemplate& MeasuresTemplate() {
    static const platform::DialogTemplate layout = build();
    return layout;
}

}  // namespace kavrel::resources
