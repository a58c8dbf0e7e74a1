/*
 * Turns a front end's settings into a MeasureRequest, or into the first setting refused and the
 * reason. checkRequest takes the settings in a fixed order and stops at the first refusal, so a
 * request is given back only when all have passed. The functions that read one text prepare lists
 * for it: they split the text, and checkRequest checks the names and numbers again.
 */
#include "engine/request_check.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "core/number_text.h"

namespace kavrel::engine {
namespace {

using Work = MeasureRequest::Work;
// The names users write, each with the budget it sets. The refusals below spell these names out by
// hand, so a new search must be added to their texts too.
constexpr std::pair<const char*, std::int64_t Work::*> kSearches[] = {
    {"hm", &Work::houtmanMaks}, {"varian", &Work::varian}, {"mpi", &Work::moneyPump}};

constexpr std::int64_t kMostDraws = 100000000;
// The time limit's refusal writes this bound out as 1e9, so the two must change together.
constexpr double kMostSeconds = 1e9;

using core::wholeIn;

// Unknown names are gathered before refusing, so one refusal lists them all: foo and bar give
// "unknown measure 'foo', 'bar'". An empty list is accepted and sets no measure.
std::optional<Refusal> takeMeasures(const std::vector<std::string>& names, MeasureRequest& r) {
    std::string unknown;
    for (const std::string& name : names) {
        const bool every = name == kEveryMeasureName;
        bool found = every;
        for (const auto& [known, member] : kMeasureNames)
            if (name == known || every) {
                r.*member = true;
                found = true;
            }
        if (!found)
            unknown += (unknown.empty() ? "" : ", ") + ("'" + name + "'");
    }
    if (unknown.empty())
        return std::nullopt;
    std::string known;
    for (const auto& [name, member] : kMeasureNames)
        known.append(name).append(", ");
    return Refusal{Setting::Measures,
                   "unknown measure " + unknown + " (known: " + known + kEveryMeasureName + ")"};
}

// Limits apply in the order given, a later one replacing an earlier. "" with 100 and then hm with
// 500 leaves hm at 500 and the others at 100; the other way round, all end at 100.
std::optional<Refusal> takeWork(const std::vector<WorkLimitSetting>& limits, MeasureRequest& r) {
    for (const WorkLimitSetting& limit : limits) {
        const auto steps =
            wholeIn<std::int64_t>(limit.steps, 1, std::numeric_limits<std::int64_t>::max());
        // The name is judged before the steps, so an unknown search is reported as such even when
        // its steps are wrong too.
        bool known = limit.search.empty();
        for (const auto& [name, member] : kSearches)
            if (limit.search.empty() || limit.search == name) {
                known = true;
                if (steps)
                    r.work.*member = *steps;
            }
        if (!known)
            return Refusal{Setting::WorkLimit,
                           "unknown search '" + limit.search + "' (known: hm, varian, mpi)"};
        if (!steps)
            return Refusal{Setting::WorkLimit, (limit.search.empty() ? "" : limit.search + ": ") +
                                                   "not a whole number of steps from 1"};
    }
    return std::nullopt;
}

}  // namespace

const char* settingName(Setting setting) {
    switch (setting) {
        case Setting::Measures:
            return "measures";
        case Setting::WorkLimit:
            return "work_limit";
        case Setting::Efficiency:
            return "efficiency";
        case Setting::Draws:
            return "draws";
        case Setting::Seed:
            return "seed";
        case Setting::TimeLimit:
            return "time_limit";
        case Setting::Missing:
            break;
    }
    return "missing";
}

std::variant<MeasureRequest, Refusal> checkRequest(const RequestSettings& s) {
    MeasureRequest request;
    if (auto refusal = takeMeasures(s.measures, request))
        return *refusal;
    if (auto refusal = takeWork(s.workLimits, request))
        return *refusal;
    // The finite test turns away NaN and the infinities; 0 and 1 themselves pass. An efficiency
    // not given stays unset in the request.
    if (s.efficiency && !(std::isfinite(*s.efficiency) && *s.efficiency >= 0 && *s.efficiency <= 1))
        return Refusal{Setting::Efficiency, "not a number from 0 to 1"};
    request.efficiency = s.efficiency;
    const auto draws = wholeIn<std::int64_t>(s.draws, 1, kMostDraws);
    if (!draws)
        return Refusal{Setting::Draws,
                       "not a whole number from 1 to " + std::to_string(kMostDraws)};
    request.draws = *draws;
    // The seed may be any 64-bit unsigned value, which a double could not hold exactly; hence it
    // arrives as digits.
    const auto seed = wholeIn<std::uint64_t>(s.seed, 0, std::numeric_limits<std::uint64_t>::max());
    if (!seed)
        return Refusal{Setting::Seed,
                       "not a whole number from 0 to " +
                           std::to_string(std::numeric_limits<std::uint64_t>::max())};
    request.seed = *seed;
    // 0 is no guard at all, as for MeasureRequest and measures::Budget.
    if (!(std::isfinite(s.timeLimit) && s.timeLimit >= 0 && s.timeLimit <= kMostSeconds))
        return Refusal{Setting::TimeLimit, "not a number of seconds from 0 (no limit) to 1e9"};
    request.timeLimit = s.timeLimit;
    return request;
}

std::vector<std::string> measureNamesOfText(const std::string& names) {
    std::vector<std::string> list;
    // An empty text gives an empty list. Spaces are kept, and two commas in a row give an empty
    // name, left for takeMeasures to judge.
    std::stringstream in(names);
    for (std::string name; std::getline(in, name, ',');)
        list.push_back(name);
    return list;
}

std::variant<std::vector<WorkLimitSetting>, Refusal> workLimitsOfText(const std::string& text) {
    const Refusal refusal{Setting::WorkLimit,
                          "not N or NAME=N,... with N from 1 and NAME one of hm, varian, mpi"};
    auto positive = [](const std::string& steps) {
        return wholeIn<std::int64_t>(steps, 1, std::numeric_limits<std::int64_t>::max())
            .has_value();
    };
    // A bare number becomes one limit with an empty search name, which takeWork reads as every
    // search.
    if (positive(text))
        return std::vector<WorkLimitSetting>{{"", text}};
    std::vector<WorkLimitSetting> limits;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        // Only the first equals sign splits the item: "hm=500,mpi=20" gives hm with 500 and mpi
        // with 20, and anything after a second sign stays in the steps to be checked.
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos)
            return refusal;
        WorkLimitSetting limit{item.substr(0, equals), item.substr(equals + 1)};
        // Here an empty name is not known, so "=5" is refused; the limit for every search is
        // written as the number alone.
        bool known = false;
        for (const auto& [name, member] : kSearches)
            known = known || limit.search == name;
        if (!known || !positive(limit.steps))
            return refusal;
        limits.push_back(std::move(limit));
    }
    // A text without items never enters the loop, and an empty list would otherwise pass as no
    // limits.
    if (limits.empty())
        return refusal;
    return limits;
}

std::variant<MissingRule, Refusal> missingRuleNamed(const std::string& name) {
    constexpr std::pair<const char*, MissingRule> kRules[] = {{"error", MissingRule::Error},
                                                              {"drop", MissingRule::Drop},
                                                              {"subject", MissingRule::Subject}};
    for (const auto& [known, rule] : kRules)
        if (name == known)
            return rule;
    return Refusal{Setting::Missing, "not one of error, drop, subject"};
}

}  // namespace kavrel::engine
