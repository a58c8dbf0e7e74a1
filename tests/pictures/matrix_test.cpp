// The matrix picture read back: a pixel a cell, black exactly at the GARP violations,
// the others on the ratio's colour scale.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "../measures/random_demand.h"
#include "analysis/garp.h"
#include "pictures/matrix_scene.h"

namespace kavrel::pictures {
namespace {

TEST(MatrixSceneTest, TheScaleIsWhiteAtOneAndReachesItsEndsAtAHalfAndTwice) {
    EXPECT_EQ(ratioColour(1), (platform::Colour{255, 255, 255, 255}));
    EXPECT_EQ(ratioColour(0.5), (platform::Colour{0, 114, 178, 255}));
    EXPECT_EQ(ratioColour(0), ratioColour(0.25));
    EXPECT_EQ(ratioColour(2), (platform::Colour{230, 159, 0, 255}));
    EXPECT_EQ(ratioColour(9), ratioColour(2));
}

TEST(MatrixSceneTest, ThePixelsAreTheRatiosWithTheViolationsInBlack) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 50; ++trial) {
        auto data = measures::testing::randomDemand(random, 12);
        const measures::Demand d = data.view();
        core::BitRelation relation(static_cast<std::size_t>(d.n));
        std::set<std::pair<int, int>> violations;
        for (auto p : analysis::garpViolations(d.cost, d.columns, d.n, d.n, relation).pairs)
            violations.insert({p.i - 1, p.j - 1});
        const platform::Scene scene = matrixScene(d, {}, "m");
        const platform::Shape* map = nullptr;
        for (const platform::Shape& s : scene.shapes)
            if (s.role == "heat-map")
                map = &s;
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->imageWidth, d.n);
        ASSERT_EQ(map->imageHeight, d.n);
        for (int i = 0; i < d.n; ++i)
            for (int j = 0; j < d.n; ++j) {
                const std::uint8_t* px = &map->pixels[static_cast<std::size_t>((i * d.n + j) * 4)];
                platform::Colour shown{px[0], px[1], px[2], px[3]};
                if (violations.count({i, j})) {
                    EXPECT_EQ(shown, kViolationColour);
                } else if (d.own(i) != 0) {
                    EXPECT_EQ(shown, ratioColour(d.at(i, j) / d.own(i))) << i << " " << j;
                }
            }
    }
}

}  // namespace
}  // namespace kavrel::pictures
