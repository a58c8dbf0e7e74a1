#include "resources/measures_dialog.h"

#include "resources/rows.h"

namespace kavrel::resources {

namespace {

using rows::label;

// A value shown, never typed, named by the measure it shows.
platform::ControlTemplate valueField(int id, int y, const char* name) {
    return rows::named(rows::valueField(id, 96, y, 70, 10), name);
}

platform::DialogTemplate build() {
    using namespace measures;
    platform::DialogTemplate t = rows::dialog("Measures", "Measures", 180, 200, 12);
    t.controls = {
        label("Critical cost efficiency index", 6, 5, 168, 9),
        label("GARP:", 50, 18, 40, 9),
        valueField(kCceiGarp, 17, "Critical cost efficiency index GARP"),
        label("WARP:", 50, 30, 40, 9),
        valueField(kCceiWarp, 29, "Critical cost efficiency index WARP"),
        label("SARP:", 50, 42, 40, 9),
        valueField(kCceiSarp, 41, "Critical cost efficiency index SARP"),
        label("SARP violations:", 6, 58, 84, 9),
        valueField(kSarpViolations, 57, "SARP violations"),
        label("Houtman-Maks, kept:", 6, 70, 84, 9),
        valueField(kHoutmanMaks, 69, "Houtman-Maks index, observations kept"),
        label("Varian's index:", 6, 82, 84, 9),
        valueField(kVarian, 81, "Varian's index"),
        label("Money pump, least:", 6, 94, 84, 9),
        valueField(kMoneyPumpLeast, 93, "Money pump index, least"),
        label("Money pump, largest:", 6, 106, 84, 9),
        valueField(kMoneyPumpLargest, 105, "Money pump index, largest"),
        label("Bronars' power:", 6, 122, 84, 9),
        valueField(kPower, 121, "Bronars' power"),
        label("Standard error:", 6, 134, 84, 9),
        valueField(kPowerError, 133, "Standard error of the power"),
        label("Predictive success:", 6, 146, 84, 9),
        valueField(kPredictiveSuccess, 145, "Predictive success"),
        {kDraws, platform::ControlKind::StaticText, "", 6, 160, 168, 9, platform::style::kNone},
        rows::pushButton(kOk, "&OK", 52, 175, 30, 18),
        rows::pushButton(kHelp, "&Help", 98, 175, 30, 18),
    };
    return t;
}

}  // namespace

const platform::DialogTemplate& MeasuresTemplate() {
    static const platform::DialogTemplate layout = build();
    return layout;
}

}  // namespace kavrel::resources
