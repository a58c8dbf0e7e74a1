// The one check of a request: each setting's edges taken or refused, with the setting
// named; the text forms of the measures and the work limits; the rules of missing values.
#include "engine/request_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace kavrel::engine {
namespace {

// Feeds settings through checkRequest and the text parsers and looks at which alternative of the
// returned variant comes back: the accepted value, or a Refusal naming the setting at fault with a
// reason. The first test drives a table of cases, each changing the default settings in one way.
// The second takes work limits from text through workLimitsOfText and then checkRequest, so both
// steps must agree on the names of the searches. The last covers the names of the rules for
// missing values, which have a parser of their own.
TEST(RequestCheckTest, EachSettingIsTakenWithinItsRangeAndRefusedBeyond) {
    struct Case {
        const char* name;
        std::function<void(RequestSettings&)> set;
        std::optional<Setting> refused;  // none: taken
        // Called just for the cases that are taken, to see that the value reached the request
        // rather than merely being accepted.
        std::function<bool(const MeasureRequest&)> holds;
    };
    // Fills the last place of the refused cases, where it is not called.
    auto always = [](const MeasureRequest&) { return true; };
    // Draws, seed and work limits are given as text, so a case can go one past what the number's
    // type holds: 18446744073709551616 is 2^64 and must be refused, not wrapped to 0. NaN has its
    // own case because it compares false with both ends of a range, so a check for values outside
    // the range alone would let it through.
    const Case cases[] = {
        {"the defaults", [](RequestSettings&) {}, std::nullopt,
         [](const MeasureRequest& r) {
             return !r.any() && r.draws == kDefaultDraws && r.seed == kDefaultSeed &&
                    r.timeLimit == kDefaultSeconds;
         }},
        {"all", [](RequestSettings& s) { s.measures = {"all"}; }, std::nullopt,
         [](const MeasureRequest& r) {
             // The efficiency level takes a number of its own, so asking for all measures leaves
             // it unset.
             return r.ccei && r.axioms && r.power && r.houtmanMaks && r.varian && r.moneyPump &&
                    !r.efficiency;
         }},
        {"some",
         [](RequestSettings& s) {
             s.measures = {"hm", "mpi"};
         },
         std::nullopt,
         [](const MeasureRequest& r) { return r.houtmanMaks && r.moneyPump && !r.ccei; }},
        {"a name in capitals", [](RequestSettings& s) { s.measures = {"HM"}; }, Setting::Measures,
         always},
        {"an empty name", [](RequestSettings& s) { s.measures = {""}; }, Setting::Measures, always},
        {"every search's work",
         [](RequestSettings& s) {
             // An empty search name sets the limit of all three searches at once.
             s.workLimits = {{"", "5"}};
         },
         std::nullopt,
         [](const MeasureRequest& r) {
             return r.work.houtmanMaks == 5 && r.work.varian == 5 && r.work.moneyPump == 5;
         }},
        {"one search's, the last given winning",
         [](RequestSettings& s) {
             s.workLimits = {{"varian", "3"}, {"varian", "4"}};
         },
         std::nullopt,
         [](const MeasureRequest& r) { return r.work.varian == 4 && r.work.houtmanMaks == 0; }},
        {"no work",
         [](RequestSettings& s) {
             s.workLimits = {{"hm", "0"}};
         },
         Setting::WorkLimit, always},
        {"an unknown search",
         [](RequestSettings& s) {
             // A known measure, but not one of the searches that take a work limit.
             s.workLimits = {{"power", "3"}};
         },
         Setting::WorkLimit, always},
        {"efficiency 0", [](RequestSettings& s) { s.efficiency = 0; }, std::nullopt,
         [](const MeasureRequest& r) { return r.efficiency == 0.0; }},
        {"efficiency above 1", [](RequestSettings& s) { s.efficiency = 1.0000001; },
         Setting::Efficiency, always},
        {"efficiency NaN", [](RequestSettings& s) { s.efficiency = std::nan(""); },
         Setting::Efficiency, always},
        {"draws at the most", [](RequestSettings& s) { s.draws = "100000000"; }, std::nullopt,
         [](const MeasureRequest& r) { return r.draws == 100000000; }},
        {"draws beyond", [](RequestSettings& s) { s.draws = "100000001"; }, Setting::Draws, always},
        {"draws 0", [](RequestSettings& s) { s.draws = "0"; }, Setting::Draws, always},
        {"draws not whole", [](RequestSettings& s) { s.draws = "2.5"; }, Setting::Draws, always},
        {"draws signed", [](RequestSettings& s) { s.draws = "+5"; }, Setting::Draws, always},
        {"the largest seed", [](RequestSettings& s) { s.seed = "18446744073709551615"; },
         std::nullopt, [](const MeasureRequest& r) { return r.seed == 18446744073709551615u; }},
        {"a seed beyond", [](RequestSettings& s) { s.seed = "18446744073709551616"; },
         Setting::Seed, always},
        {"a negative seed", [](RequestSettings& s) { s.seed = "-1"; }, Setting::Seed, always},
        {"no seed", [](RequestSettings& s) { s.seed = ""; }, Setting::Seed, always},
        {"no time limit", [](RequestSettings& s) { s.timeLimit = 0; }, std::nullopt,
         [](const MeasureRequest& r) { return r.timeLimit == 0; }},
        {"a negative time limit", [](RequestSettings& s) { s.timeLimit = -1; }, Setting::TimeLimit,
         always},
        {"an infinite time limit", [](RequestSettings& s) { s.timeLimit = INFINITY; },
         Setting::TimeLimit, always},
        {"a time limit beyond 1e9", [](RequestSettings& s) { s.timeLimit = 1.5e9; },
         Setting::TimeLimit, always},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh defaults for each case, so that no setting carries over from the one before.
        RequestSettings settings;
        c.set(settings);
        const auto checked = checkRequest(settings);
        if (c.refused) {
            ASSERT_TRUE(std::holds_alternative<Refusal>(checked));
            const Refusal& refusal = std::get<Refusal>(checked);
            EXPECT_EQ(refusal.setting, *c.refused);
            EXPECT_FALSE(refusal.reason.empty());
        } else {
            // The message is evaluated only when the assertion fails, and then the variant does
            // hold a Refusal.
            ASSERT_TRUE(std::holds_alternative<MeasureRequest>(checked))
                << std::get<Refusal>(checked).reason;
            EXPECT_TRUE(c.holds(std::get<MeasureRequest>(checked)));
        }
    }
    RequestSettings unknown;
    // One known name between none and two unknown ones: the reason must list both unknown names in
    // the order given and leave out ccei, so the check cannot stop at the first.
    unknown.measures = {"ccei", "pump", "HM"};
    EXPECT_EQ(std::get<Refusal>(checkRequest(unknown)).reason,
              "unknown measure 'pump', 'HM' (known: ccei, axioms, hm, varian, mpi, power, "
              "harp, quasilinear, all)");
    // Compares the characters, as the names are C strings and their addresses would tell nothing.
    EXPECT_STREQ(settingName(Setting::TimeLimit), "time_limit");
    EXPECT_STREQ(settingName(Setting::WorkLimit), "work_limit");
}

// One limit for every search, or one for some of them by name.
TEST(RequestCheckTest, TakesTheTextOfTheWorkLimits) {
    struct Case {
        const char* text;
        bool taken;
        // The order is houtmanMaks, varian, moneyPump, whatever the order in the text:
        // "mpi=100000,varian=3" gives {0, 3, 100000}.
        MeasureRequest::Work work;
    } cases[] = {
        {"500", true, {500, 500, 500}},
        {"hm=7", true, {7, 0, 0}},
        {"mpi=100000,varian=3", true, {0, 3, 100000}},
        {"hm=1,hm=2", true, {2, 0, 0}},
        {"0", false, {}},
        {"-3", false, {}},
        {"hm", false, {}},
        {"hm=", false, {}},
        {"hmm=3", false, {}},
        {"h=3", false, {}},
        {"hm=3,", true, {3, 0, 0}},
        {"varian=2x", false, {}},
        {"1e3", false, {}},
        {"", false, {}},
    };
    // A trailing comma is allowed, but a name must match in full ("h" and "hmm" are refused) and a
    // number must be digits to its end ("2x" and "1e3" are refused).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto limits = workLimitsOfText(c.text);
        // Must stop the test on a mismatch, since std::get below throws when the variant holds the
        // other alternative.
        ASSERT_EQ(std::holds_alternative<std::vector<WorkLimitSetting>>(limits), c.taken);
        if (!c.taken) {
            EXPECT_EQ(std::get<Refusal>(limits).setting, Setting::WorkLimit);
            continue;
        }
        RequestSettings settings;
        settings.workLimits = std::get<std::vector<WorkLimitSetting>>(limits);
        // The parser gives only a list of names and numbers; it is checkRequest that turns them
        // into limits, where of "hm=1,hm=2" the later entry wins.
        const MeasureRequest request = std::get<MeasureRequest>(checkRequest(settings));
        EXPECT_EQ(request.work.houtmanMaks, c.work.houtmanMaks);
        EXPECT_EQ(request.work.varian, c.work.varian);
        EXPECT_EQ(request.work.moneyPump, c.work.moneyPump);
    }
    EXPECT_EQ(measureNamesOfText("ccei,hm"), (std::vector<std::string>{"ccei", "hm"}));
    // Empty text means no measures, not one measure with an empty name, which checkRequest would
    // refuse.
    EXPECT_EQ(measureNamesOfText(""), std::vector<std::string>{});
}

TEST(RequestCheckTest, NamesTheRulesOfMissingValues) {
    EXPECT_EQ(std::get<MissingRule>(missingRuleNamed("error")), MissingRule::Error);
    EXPECT_EQ(std::get<MissingRule>(missingRuleNamed("drop")), MissingRule::Drop);
    EXPECT_EQ(std::get<MissingRule>(missingRuleNamed("subject")), MissingRule::Subject);
    // Names are matched with their case, and an empty name is refused rather than read as a
    // default rule.
    for (const char* name : {"", "Drop", "keep"})
        EXPECT_EQ(std::get<Refusal>(missingRuleNamed(name)).setting, Setting::Missing) << name;
}

}  // namespace
}  // namespace kavrel::engine
