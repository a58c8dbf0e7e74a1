// The Measures dialog as long work: it measures once it is open, with the search limits
// typed into it, says which values are not proven, refuses limits it cannot take, and a
// run the person cancels shows no values. Begin's tests as long work: cancelled, they
// leave no results; and no command starts while long work runs.
#include "shell/measures_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "core/outcome.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "resources/main_window.h"
#include "resources/measures_dialog.h"
#include "shell/commands.h"
#include "tests/shell/shell_fixture.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::mainwin;
namespace m = resources::measures;
namespace user = platform::headless::user;

using Fields = std::map<int, std::string>;

class MeasuresWindowTest : public testing::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        setMeasureLimits({});
        ASSERT_NE(start(), nullptr);
    }
    void TearDown() override {
        setMeasureLimits({});
        ProgramTest::TearDown();
    }

    // Random prices and quantities of `n` observations and three goods: violations
    // everywhere, so that the searches need the solver.
    void loadRandom(int n) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> value(0.5, 5);
        std::string text;
        char line[160];
        for (int i = 1; i <= n; ++i) {
            std::snprintf(line, sizeof line, "%d %.4f %.4f %.4f %.4f %.4f %.4f\n", i, value(random),
                          value(random), value(random), value(random), value(random),
                          value(random));
            text += line;
        }
        openDescribed(writeFile("random.txt", text), 0, 1, std::to_string(n), "3");
        press(ids::kBegin);
    }

    // What the dialog's fields show, taken by the step.
    static platform::headless::Step take(Fields& into) {
        return [&into](platform::Window& d) {
            for (const auto& control : d.controls())
                into[control->id()] = control->text();
        };
    }

    // The dialog worked by `steps`, then OK.
    void measures(platform::headless::Script steps) {
        steps.push_back(user::clickStep(platform::kIdOk));
        ui.scriptDialog("Measures", std::move(steps));
        press(ids::kMeasures);
    }
};

TEST_F(MeasuresWindowTest, MeasuresOnceOpenWithTheLimitsItShows) {
    loadRandom(60);
    Fields shown;
    measures({take(shown)});
    EXPECT_EQ(ui.works(), std::vector<std::string>({kBeginWorkTitle, kMeasuresWorkTitle}));
    EXPECT_EQ(shown[m::kNodeLimit], "1000");
    EXPECT_EQ(shown[m::kSecondsLimit], "60");
    EXPECT_FALSE(shown[m::kCceiGarp].empty());
    EXPECT_FALSE(shown[m::kHoutmanMaks].empty());
    EXPECT_TRUE(ui.boxes().empty());
}

// The structure of preferences: whether a homothetic and a quasilinear utility explain the
// data, and how far they are from one where not. The first example fails both; the same
// bundle bought at proportional prices (ties of exactly 1 and 0) holds both.
TEST_F(MeasuresWindowTest, TheStructureOfPreferencesSaysWhetherEachUtilityExplainsTheData) {
    const struct {
        const char* text;
        int skip;
        const char *rows, *homothetic, *quasilinear;
    } kCases[] = {
        {"Year Pfood Pclothing Pfuel Qfood Qclothing Qfuel\n"
         "1995 1.14 3.70 1.02 42.6 9.7 19.5\n1996 1.51 2.83 1.02 38.3 11.8 21.3\n"
         "1997 1.29 3.63 0.83 44.2 9.6 24.1\n1998 1.12 3.96 0.93 52.6 7.7 24.3\n"
         "1999 1.35 3.80 0.90 54.3 9.9 31.9\n2000 1.29 3.60 1.15 52.5 12.2 20.3\n"
         "2001 1.42 3.82 1.02 49.0 11.2 33.0\n2002 1.39 5.37 1.17 46.3 9.3 24.5\n"
         "2003 1.51 5.49 1.33 51.2 7.9 24.8\n2004 1.74 4.25 1.13 43.6 10.4 26.1\n"
         "2005 1.35 3.96 1.60 62.9 11.9 22.4\n2006 1.46 4.43 1.17 60.2 11.3 28.0\n",
         1, "12", "fails, efficiency 0.997373", "fails, gap -0.0293578"},
        {"1 1 1 1 1 1 1\n2 2 2 2 1 1 1\n", 0, "2", "holds", "holds"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rows);
        openDescribed(writeFile("structure.txt", c.text), c.skip, 1, c.rows, "3");
        press(ids::kBegin);
        Fields shown;
        measures({take(shown)});
        EXPECT_EQ(shown[m::kHomothetic], c.homothetic);
        EXPECT_EQ(shown[m::kQuasilinear], c.quasilinear);
    }
}

// One solver node a search: the best found says it is not proven, and the note says why;
// the limits stay for the next opening.
TEST_F(MeasuresWindowTest, TightLimitsGiveValuesMarkedNotProven) {
    loadRandom(60);
    Fields shown, reopened;
    measures({user::typeStep(m::kNodeLimit, "1"), user::clickStep(m::kCompute), take(shown)});
    const std::string& kept = shown[m::kHoutmanMaks];
    EXPECT_EQ(kept.rfind("at least ", 0), 0u) << kept;
    EXPECT_NE(kept.find(" of 60 \u2014 not proven largest"), std::string::npos) << kept;
    EXPECT_EQ(shown[m::kVarian].rfind("at most ", 0), 0u) << shown[m::kVarian];
    EXPECT_NE(shown[m::kVarian].find("\u2014 not proven least"), std::string::npos);
    EXPECT_EQ(shown[m::kNote], kNotProvenWithinNodes);
    measures({take(reopened)});
    EXPECT_EQ(reopened[m::kNodeLimit], "1");
    EXPECT_EQ(reopened[m::kHoutmanMaks], kept);
}

TEST_F(MeasuresWindowTest, LimitsThatAreNotWholeNumbersInRangeAreRefused) {
    loadRandom(10);
    for (const auto& [nodes, seconds] : {std::pair{"0", "60"},
                                         {"1000", "0"},
                                         {"ten", "60"},
                                         {"1000", "86401"},
                                         {"", "60"},
                                         {"1000000001", "1"}}) {
        ui.clearRecords();
        const std::size_t works = ui.works().size();
        Fields shown;
        measures({user::typeStep(m::kNodeLimit, nodes), user::typeStep(m::kSecondsLimit, seconds),
                  user::clickStep(m::kCompute), take(shown)});
        ASSERT_EQ(ui.boxes().size(), 1u) << nodes << " " << seconds;
        EXPECT_EQ(ui.boxes()[0].text,
                  "The search limits are whole numbers: solver nodes from 1 to 1000000000, "
                  "seconds from 1 to 86400.");
        EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
        EXPECT_EQ(ui.works().size(), works + 1);  // the opening's run only
        EXPECT_EQ(measureLimits().nodes, 1000);
    }
}

// Cancelled, the dialog shows no values and says so; Compute measures again, the same
// values as a run never cancelled.
TEST_F(MeasuresWindowTest, ACancelledRunShowsNoValues) {
    loadRandom(30);
    Fields whole, cancelled, again;
    measures({take(whole)});
    ui.cancelNextWork(2);
    measures({take(cancelled), user::clickStep(m::kCompute), take(again)});
    EXPECT_EQ(cancelled[m::kNote], kCancelledNote);
    for (int id : {m::kCceiGarp, m::kCceiWarp, m::kCceiSarp, m::kSarpViolations, m::kHoutmanMaks,
                   m::kVarian, m::kMoneyPumpLeast, m::kMoneyPumpLargest, m::kPower, m::kDraws})
        EXPECT_EQ(cancelled[id], "") << id;
    EXPECT_EQ(again, whole);
}

TEST_F(MeasuresWindowTest, ACancelledBeginLeavesNoResults) {
    loadRandom(30);
    const std::string violations = field(ids::kGarpViolations);
    const std::vector<std::string> pairs = list(ids::kGarpList);
    ASSERT_FALSE(violations.empty());
    ui.cancelNextWork(2);
    EXPECT_EQ(RunCommand(*main, ids::kBegin).kind, core::Outcome::Kind::Cancelled);
    EXPECT_EQ(field(ids::kGarpViolations), "");
    EXPECT_TRUE(list(ids::kGarpList).empty());
    EXPECT_TRUE(list(ids::kWarpPairsIJ).empty());
    for (int id : {ids::kSave, ids::kUndo, ids::kSummary, ids::kMatrix, ids::kMeasures})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(ids::kBegin));
    // Begin again gives what the first run gave.
    EXPECT_EQ(RunCommand(*main, ids::kBegin).kind, core::Outcome::Kind::Done);
    EXPECT_EQ(field(ids::kGarpViolations), violations);
    EXPECT_EQ(list(ids::kGarpList), pairs);
    EXPECT_TRUE(enabled(ids::kSave));
}

TEST_F(MeasuresWindowTest, NoCommandStartsWhileLongWorkRuns) {
    loadRandom(10);
    ui.clearRecords();
    core::Outcome during;
    platform::runWork(main, "work", [&](platform::WorkProgress&) {
        EXPECT_TRUE(platform::working());
        during = RunCommand(*main, ids::kMeasures);
    });
    EXPECT_EQ(during.kind, core::Outcome::Kind::Refused);
    EXPECT_EQ(during.why, kBusyRefusal);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_FALSE(platform::working());
    EXPECT_EQ(RunCommand(*main, ids::kBegin).kind, core::Outcome::Kind::Done);
}

}  // namespace
}  // namespace kavrel::shell
