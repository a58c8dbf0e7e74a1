// Charts read back against their values: ticks, histogram bins, bar heights, the power's
// draws against the power itself.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "../measures/random_demand.h"
#include "measures/power.h"
#include "pictures/chart.h"
#include "pictures/measure_pictures.h"
#include "pictures/panel_pictures.h"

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
    EXPECT_EQ(tickText(2e6, 1e6), "2e+06");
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

TEST(ChartTest, EfficiencyBarsStandForTheirValues) {
    Efficiencies e;
    e.labels = {"a", "b", "c"};
    e.garpe = {1, 0.9, 0.97};
    e.varian = {0.95, 0.93, 1};
    e.ccei = 0.92;
    const platform::Scene scene = efficiencyScene(e, "Efficiencies");
    expectBarsProportional(scene, {{"GARPe:1", 1},
                                   {"GARPe:2", 0.9},
                                   {"GARPe:3", 0.97},
                                   {"Varian:1", 0.95},
                                   {"Varian:2", 0.93},
                                   {"Varian:3", 1}});
    int levels = 0;
    double cceiY = 0, barTop = 0, barBottom = 0;
    for (const platform::Shape& s : scene.shapes) {
        if (s.role == "line" && s.key == "ccei")
            ++levels, cceiY = s.points[0].y;
        if (s.key == "GARPe:2")
            barTop = s.points[0].y, barBottom = s.points[1].y;
    }
    EXPECT_EQ(levels, 1);
    EXPECT_LT(cceiY, barBottom);  // 0.92 lies above the bar of 0.9
    EXPECT_GT(cceiY, barTop - (barBottom - barTop) * 0.5);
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
