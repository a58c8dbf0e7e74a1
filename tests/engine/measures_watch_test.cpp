// A run of the measures that a caller watches: the steps it hears, in the run's order;
// the values the same as an unwatched run's; cancelled, the run makes no further measure
// and says it was cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/measures_run.h"
#include "engine/value_sink.h"
#include "tests/measures/random_demand.h"

namespace kavrel::engine {
namespace {

// Every member as a line "key=value", so that two runs compare as texts.
class LinesSink : public ValueSink {
  public:
    std::string lines;
    void open(const char* key) override { add(key, "{"); }
    void close() override { add("", "}"); }
    void number(const char* key, double value) override {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        add(key, text);
    }
    void integer(const char* key, std::int64_t value) override { add(key, std::to_string(value)); }
    void natural(const char* key, std::uint64_t value) override { add(key, std::to_string(value)); }
    void boolean(const char* key, bool value) override { add(key, value ? "true" : "false"); }
    void text(const char* key, const std::string& value) override { add(key, value); }
    void numbers(const char* key, const std::vector<double>& values) override {
        for (double v : values)
            number(key, v);
    }

  private:
    void add(const char* key, const std::string& value) {
        lines.append(key ? key : "").append("=").append(value).append("\n");
    }
};

std::string described(const MeasureValues& values) {
    LinesSink sink;
    describeMeasures(values, sink);
    return sink.lines;
}

struct Fixture {
    measures::testing::DemandData data;
    MeasureRequest request = everyMeasure();
    Fixture() {
        std::mt19937 random(11);
        data = measures::testing::continuousDemand(random, 40, 3, {0.5, 5}, {0.5, 5});
        request.draws = 50;
    }
    MeasureValues run(const MeasureWatch& watch = {}) const {
        return measureValues(
            data.view(), request, [](std::ptrdiff_t i) { return static_cast<double>(i + 1); }, 1,
            watch);
    }
};

TEST(MeasureWatchTest, AWatchedRunHearsEachStepAndGivesTheSameValues) {
    const Fixture f;
    std::vector<std::string> heard;
    std::atomic<bool> cancel{false};
    MeasureWatch watch;
    watch.cancel = &cancel;
    watch.step = [&](const std::string& name, int step, int steps) {
        heard.push_back(name + " " + std::to_string(step) + "/" + std::to_string(steps));
    };
    const MeasureValues watched = f.run(watch);
    EXPECT_FALSE(watched.cancelled);
    EXPECT_EQ(heard,
              std::vector<std::string>({"Critical cost efficiency index 0/8", "SARP violations 1/8",
                                        "Bronars' power 2/8", "Houtman-Maks index 3/8",
                                        "Varian's index 4/8", "Money pump index 5/8",
                                        "Homotheticity (HARP) 6/8", "Quasilinearity 7/8"}));
    EXPECT_EQ(described(watched), described(f.run()));
}

// Cancelled as the power begins: the power is made, nothing after it.
TEST(MeasureWatchTest, ACancelledRunMakesNoFurtherMeasure) {
    const Fixture f;
    std::atomic<bool> cancel{false};
    MeasureWatch watch;
    watch.cancel = &cancel;
    watch.step = [&](const std::string&, int step, int) {
        if (step == 2)
            cancel = true;
    };
    const MeasureValues values = f.run(watch);
    EXPECT_TRUE(values.cancelled);
    EXPECT_TRUE(values.ccei && values.sarpViolations && values.power);
    EXPECT_FALSE(values.houtmanMaks || values.varian || values.moneyPump || values.harp ||
                 values.quasilinear);
    // Cancelled before it began, the run makes none.
    const MeasureValues none = f.run({&cancel, {}});
    EXPECT_TRUE(none.cancelled);
    EXPECT_FALSE(none.any());
}

}  // namespace
}  // namespace kavrel::engine
