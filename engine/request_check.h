// The one check of what a front end asks of a run: the settings as it took them from its
// user (in no front end's words), to the measure request, or the setting refused and
// why. Each front end names the setting in its own terms (kavrel-batch --time-limit,
// Python time_limit=, R time_limit =) before the reason; the rules are only here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/measures_run.h"

namespace kavrel::engine {

// The settings a check may refuse.
enum class Setting { Measures, WorkLimit, Efficiency, Draws, Seed, TimeLimit, Missing };
// Its neutral name: "measures", "work_limit", "efficiency", "draws", "seed", "time_limit",
// "missing".
const char* settingName(Setting setting);

struct Refusal {
    Setting setting;
    // Neither the setting's name nor its value: "not a number from 0 to 1"; but for the
    // part of a list it did not take ("unknown measure 'HM' ...").
    std::string reason;
};

// The steps one search may take ("" names every search), a whole number as given.
struct WorkLimitSetting {
    std::string search;
    std::string steps;
};

// The settings as given. The whole numbers are their decimal digits as the user wrote
// them (or as the front end writes its number), so that every one is checked here alike,
// whatever the front end's number types hold.
struct RequestSettings {
    std::vector<std::string> measures;  // the names of kMeasureNames, or all
    std::vector<WorkLimitSetting> workLimits;
    std::optional<double> efficiency;
    std::string draws = std::to_string(kDefaultDraws);
    std::string seed = std::to_string(kDefaultSeed);
    // The wall-clock guard of each search, in seconds; 0 for none.
    double timeLimit = kDefaultSeconds;
};

// The request, or the first setting refused (in the order of RequestSettings' members).
std::variant<MeasureRequest, Refusal> checkRequest(const RequestSettings& settings);

// The measures' names, comma-separated, as one text ("ccei,hm"; "" for none): the form
// kavrel-batch and R take them in.
std::vector<std::string> measureNamesOfText(const std::string& names);
// The work limits as one text: N for every search, or NAME=N,... for some of hm, varian
// and mpi; the refusal says what it could not take.
std::variant<std::vector<WorkLimitSetting>, Refusal> workLimitsOfText(const std::string& text);

// What a panel does with a row that misses a value (a label, a price or a quantity).
enum class MissingRule {
    Error,    // the panel is refused, naming the first such value
    Drop,     // the row is left out of its subject
    Subject,  // its subject gets an error row; the others go on
};
// The rule named "error", "drop" or "subject".
std::variant<MissingRule, Refusal> missingRuleNamed(const std::string& name);

}  // namespace kavrel::engine
