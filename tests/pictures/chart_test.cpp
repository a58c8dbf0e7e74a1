// Charts read back against their values: ticks, histogram bins, bar heights, the power's
// draws against the power itself.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "../measures/random_demand.h"
#include "measures/power.h"
#include "pictures/chart.h"
#include "pictures/measure_pictures.h"
#include "pictures/panel_pictures.h"
#include "scene_checks.h"

namespace kavrel::pictures {
namespace {

TEST(ChartTest, TicksFallOnRoundStepsCoveringTheRange) {
    struct Case {
        double low, high;
        std::vector<double> ticks;
    } cases[] = {
        {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}}, {0.95, 1.05, {0.96, 0.98, 1, 1.02, 1.04}},
        {0, 81, {0, 20, 40, 60, 80}},       {1, 2000, {500, 1000, 1500, 2000}},
        {-1, 1, {-1, -0.5, 0, 0.5, 1}},     {3, 3, {3}},
    };
    for (const Case& c : cases) {
        auto ticks = niceTicks(c.low, c.high);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << " " << c.high;
        for (std::size_t k = 0; k < ticks.size(); ++k)
            EXPECT_NEAR(ticks[k], c.ticks[k], 1e-12);
    }
    EXPECT_EQ(tickText(0.2, 0.2), "0.2");
    EXPECT_EQ(tickText(1000, 500), "1000");
    EXPECT_EQ(tickText(0.98, 0.02), "0.98");
    EXPECT_EQ(tickText(2e6, 1e6), "2M");
    // One unit an axis, that of its largest tick.
    struct Texts {
        std::vector<double> ticks;
        std::vector<std::string> texts;
    } axes[] = {
        {{0, 500000, 1e6, 1.5e6, 2e6}, {"0", "0.5M", "1.0M", "1.5M", "2.0M"}},
        {{1.7e6, 1.8e6, 1.9e6}, {"1.7M", "1.8M", "1.9M"}},
        {{0, 5000, 10000, 15000}, {"0", "5k", "10k", "15k"}},
        {{0, 1e6, 2e6}, {"0", "1M", "2M"}},
        {{0, 2000, 4000}, {"0", "2000", "4000"}},
        {{0.6, 0.8, 1}, {"0.6", "0.8", "1.0"}},
    };
    for (const Texts& axis : axes)
        EXPECT_EQ(tickTexts(axis.ticks), axis.texts);
}

TEST(ChartTest, HistogramsCountEveryFiniteValueOnce) {
    struct Case {
        std::vector<double> values;
        int bins;
        bool whole;
        double low, width;
        std::vector<std::int64_t> counts;
    } cases[] = {
        {{0, 0, 1, 2, 2, 2}, 30, true, 0, 1, {2, 1, 3}},
        {{0, 10, 20, 59}, 3, true, 0, 20, {2, 1, 1}},
        {{0.5, 0.75, 1, NAN}, 2, false, 0.5, 0.25, {1, 2}},
        {{0.7, 0.7}, 4, false, 0.7, 0.25, {2, 0, 0, 0}},
        {{}, 5, false, 0, 1, {}},
    };
    for (const Case& c : cases) {
        Histogram h = histogramOf(c.values, c.bins, c.whole);
        EXPECT_DOUBLE_EQ(h.low, c.low);
        EXPECT_DOUBLE_EQ(h.width, c.width);
        EXPECT_EQ(h.counts, c.counts);
    }
}

// Each bar's height against its value: heights are one scale times (value - base) for
// one base, so the fit of two bars must hold for all.
void expectBarsProportional(const platform::Scene& scene,
                            const std::map<std::string, double>& values) {
    std::vector<std::pair<double, double>> bars;  // value, height
    for (const platform::Shape& s : scene.shapes)
        if (s.role == "bar") {
            ASSERT_EQ(values.count(s.key), 1u) << s.key;
            bars.push_back({values.at(s.key), s.points[1].y - s.points[0].y});
        }
    ASSERT_EQ(bars.size(), values.size());
    auto [a, b] = std::minmax_element(bars.begin(), bars.end());
    ASSERT_LT(a->first, b->first);
    double scale = (b->second - a->second) / (b->first - a->first);
    for (auto [value, height] : bars)
        EXPECT_NEAR(height, a->second + scale * (value - a->first), 1e-9);
}

using testing::Box;
using testing::boxOf;
using testing::overlap;

const platform::Shape& frameOf(const platform::Scene& scene) {
    for (const platform::Shape& s : scene.shapes)
        if (s.role == "frame")
            return s;
    ADD_FAILURE() << "no frame";
    return scene.shapes.front();
}

// No words beyond the page, the x axis's names apart from one another, the dots and the
// bars inside the frame, the words clear of the dots.
void expectReadable(const platform::Scene& scene) {
    testing::expectWordsOnThePage(scene);
    const platform::Shape& frame = frameOf(scene);
    std::vector<Box> ticks, dots;
    for (const platform::Shape& s : scene.shapes) {
        if (s.role == "dot") {
            const platform::Point c = s.points[0];
            EXPECT_GE(c.x, frame.points[0].x);
            EXPECT_LE(c.x, frame.points[1].x);
            EXPECT_GE(c.y, frame.points[0].y - 1e-9) << s.key << " above the axis";
            EXPECT_LE(c.y, frame.points[1].y + 1e-9) << s.key << " below the axis";
            dots.push_back({c.x - s.points[1].x, c.y - s.points[1].y, c.x + s.points[1].x,
                            c.y + s.points[1].y});
        }
        if (s.kind != platform::ShapeKind::Text || s.text.empty())
            continue;
        const Box b = boxOf(s);
        if (s.role == "tick-x") {
            for (const Box& other : ticks)
                EXPECT_FALSE(overlap(b, other)) << s.text;
            ticks.push_back(b);
        }
        if (s.role == "line-label" || s.role == "legend" || s.role == "counts") {
            for (const Box& dot : dots)
                EXPECT_FALSE(overlap(b, dot)) << s.text << " on a dot";
        }
    }
}

TEST(ChartTest, EfficiencyDotsStandForTheirValuesUpToOne) {
    Efficiencies e;
    e.labels = {"a", "b", "c"};
    e.garpe = {1, 0.9, 0.97};
    e.varian = {0.95, 0.93, 1};
    e.ccei = 0.92;
    const platform::Scene scene = efficiencyScene(e, "Efficiencies");
    std::map<std::string, double> heights;
    double cceiY = 0;
    int levels = 0;
    for (const platform::Shape& s : scene.shapes) {
        if (s.role == "dot")
            heights[s.key] = s.points[0].y;
        if (s.role == "line" && s.key == "ccei")
            ++levels, cceiY = s.points[0].y;
        EXPECT_NE(s.role, "line-label") << "the CCEI is named in the legend";
        if (s.role == "tick-y") {
            EXPECT_LE(std::stod(s.text), 1) << "no efficiency lies above 1";
        }
    }
    ASSERT_EQ(heights.size(), 6u);
    // One scale: y falls as the efficiency rises, by as much for each step.
    const double scale = (heights["GARPe:2"] - heights["GARPe:1"]) / (0.9 - 1);
    EXPECT_LT(scale, 0);
    for (auto [key, value] : std::map<std::string, double>{
             {"GARPe:3", 0.97}, {"Varian:1", 0.95}, {"Varian:2", 0.93}, {"Varian:3", 1}})
        EXPECT_NEAR(heights[key], heights["GARPe:1"] + scale * (value - 1), 1e-9) << key;
    EXPECT_EQ(levels, 1);
    EXPECT_NEAR(cceiY, heights["GARPe:1"] + scale * (0.92 - 1), 1e-9);
    // The frame's top is 1 and its bottom a little below the least.
    EXPECT_NEAR(frameOf(scene).points[0].y, heights["GARPe:1"], 1e-9);
    expectReadable(scene);
}

TEST(ChartTest, EfficienciesOfAnySizeReadClearly) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(0.4, 1);
    for (std::size_t n : {1u, 12u, 60u, 121u, 2000u})
        for (bool longNames : {false, true}) {
            Efficiencies e;
            for (std::size_t k = 0; k < n; ++k) {
                e.labels.push_back(longNames ? "1999-12-" + std::to_string(k + 1)
                                             : std::to_string(k + 1));
                e.garpe.push_back(k % 3 == 0 ? 1 : value(random));
                e.varian.push_back(value(random));
            }
            e.ccei = 0.41;
            expectReadable(efficiencyScene(e,
                                           "Efficiencies by observation: a data set with a long "
                                           "name of its own, as researchers write them.txt"));
        }
}

TEST(ChartTest, ThePowersWordsStayInsideWhereverTheObservedLies) {
    struct Case {
        std::vector<std::int64_t> drawn;
        std::int64_t observed;
    } cases[] = {
        {{1700000, 1710000, 1720000, 1750000}, 1999928},
        {{0, 0, 1, 3, 3, 3, 7}, 0},
        {{10, 12, 30}, 2},
        {{5, 6}, 60000},
    };
    for (const Case& c : cases) {
        const platform::Scene scene = powerScene(c.drawn, c.observed, "Power");
        expectReadable(scene);
        std::vector<std::string> ticks;
        for (const platform::Shape& s : scene.shapes)
            if (s.role == "tick-x")
                ticks.push_back(s.text);
        // One unit on the axis: every tick but 0 ends alike.
        std::set<char> units;
        for (const std::string& t : ticks)
            if (t != "0")
                units.insert(std::isdigit(static_cast<unsigned char>(t.back())) ? '#' : t.back());
        EXPECT_LE(units.size(), 1u) << c.observed;
    }
}

TEST(ChartTest, TheDrawsThatFailGarpAreBronarsPower) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 20; ++trial) {
        auto data = measures::testing::randomDemand(random, 8);
        const measures::Demand d = data.view();
        auto drawn = drawnViolations(d, 200, 5);
        ASSERT_EQ(drawn.size(), 200u);
        double failing =
            double(std::count_if(drawn.begin(), drawn.end(), [](auto v) { return v > 0; }));
        EXPECT_DOUBLE_EQ(failing / 200, measures::bronarsPower(d, 200, 5, 1).bronars);
    }
}

TEST(ChartTest, ThePowerHistogramHoldsEveryDrawAndMarksTheObserved) {
    std::vector<std::int64_t> drawn{0, 0, 1, 3, 3, 3, 7};
    const platform::Scene scene = powerScene(drawn, 2, "Power");
    std::int64_t counted = 0;
    std::map<std::string, double> values;
    int marks = 0;
    for (const platform::Shape& s : scene.shapes) {
        if (s.role == "bar") {
            auto colon = s.key.find(':');
            counted += std::stoll(s.key.substr(colon + 1));
            values[s.key] = std::stod(s.key.substr(colon + 1));
        }
        marks += s.role == "line" && s.key == "mark";
    }
    EXPECT_EQ(counted, 7);
    EXPECT_EQ(marks, 1);
    expectBarsProportional(scene, values);
}

TEST(ChartTest, DrawsForAPictureShrinkWithTheDataOnly) {
    EXPECT_EQ(drawsForPicture(12, 3, 1000), 1000);
    EXPECT_LT(drawsForPicture(2000, 3, 1000), 1000);
    EXPECT_EQ(drawsForPicture(100000, 3, 1000), 10);
    EXPECT_EQ(drawsForPicture(100000, 3, 4), 4);
}

}  // namespace
}  // namespace kavrel::pictures

namespace kavrel::pictures {
namespace {

TEST(PanelPictureTest, EachSubjectWithTheMeasureIsCountedOnce) {
    std::vector<SubjectValues> subjects{
        {1.0, 0.5, 0.9}, {0.8, 1.0, std::nullopt}, {0.81, std::nullopt, 0.2}, {}, {0.0, 0.0, 1.0}};
    struct Case {
        PanelKind kind;
        std::int64_t counted;
    } cases[] = {{PanelKind::Ccei, 4}, {PanelKind::HoutmanMaks, 3}, {PanelKind::Power, 3}};
    for (const Case& c : cases) {
        PanelPicture picture = panelPicture(c.kind, subjects, "panel");
        ASSERT_EQ(picture.error, "");
        std::int64_t counted = 0;
        for (const platform::Shape& s : picture.scene.shapes)
            if (s.role == "bar")
                counted += std::stoll(s.key.substr(s.key.find(':') + 1));
        EXPECT_EQ(counted, c.counted);
    }
    PanelPicture scatter = panelPicture(PanelKind::Scatter, subjects, "panel");
    std::vector<platform::Point> points;
    for (const platform::Shape& s : scatter.scene.shapes)
        if (s.role == "point")
            points.push_back(s.points[0]);
    ASSERT_EQ(points.size(), 3u);
    // Higher power lies further right, higher CCEI higher up.
    EXPECT_LT(points[1].x, points[0].x);  // power 0.2 against 0.9
    EXPECT_GT(points[1].y, points[0].y);  // CCEI 0.81 below 1
    EXPECT_GT(points[2].y, points[1].y);  // CCEI 0 lowest
}

TEST(PanelPictureTest, AMeasureNoSubjectHasIsNamed) {
    std::vector<SubjectValues> subjects{{std::nullopt, 0.5, std::nullopt}};
    EXPECT_NE(panelPicture(PanelKind::Ccei, subjects, "p").error.find("--measures ccei"),
              std::string::npos);
    EXPECT_NE(panelPicture(PanelKind::Scatter, subjects, "p").error.find("--measures ccei,power"),
              std::string::npos);
    EXPECT_EQ(panelPicture(PanelKind::HoutmanMaks, subjects, "p").error, "");
}

}  // namespace
}  // namespace kavrel::pictures
