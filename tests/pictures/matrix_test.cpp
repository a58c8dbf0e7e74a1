// The matrix picture read back: a cell a pair, black exactly at the GARP violations, the
// others on the ratio's colour scale; sharp cells (rectangles, or blocks of equal pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "../measures/random_demand.h"
#include "analysis/garp.h"
#include "pictures/matrix_scene.h"
#include "scene_checks.h"

namespace kavrel::pictures {
namespace {

TEST(MatrixSceneTest, TheScaleIsWhiteAtOneAndReachesItsEndsAtAHalfAndTwice) {
    EXPECT_EQ(ratioColour(1), (platform::Colour{255, 255, 255, 255}));
    EXPECT_EQ(ratioColour(0.5), (platform::Colour{0, 114, 178, 255}));
    EXPECT_EQ(ratioColour(0), ratioColour(0.25));
    EXPECT_EQ(ratioColour(2), (platform::Colour{230, 159, 0, 255}));
    EXPECT_EQ(ratioColour(9), ratioColour(2));
}

// The colour the scene shows for cell (i, j) of `cells` across (from 0), read from its
// rectangle or from its block of the image; checks that a block's pixels are all alike and
// that the image is a whole number of pixels a cell.
platform::Colour shownCell(const platform::Scene& scene, std::ptrdiff_t cells, std::ptrdiff_t i,
                           std::ptrdiff_t j) {
    const std::string key = std::to_string(i + 1) + "," + std::to_string(j + 1);
    for (const platform::Shape& s : scene.shapes) {
        if (s.role == "cell" && s.key == key)
            return s.fill;
        if (s.role != "heat-map")
            continue;
        EXPECT_EQ(s.imageWidth % cells, 0);
        EXPECT_EQ(s.imageWidth, s.imageHeight);
        const std::ptrdiff_t block = s.imageWidth / cells;
        EXPECT_GE(static_cast<double>(s.imageWidth), kImagePixels);
        auto pixel = [&](std::ptrdiff_t y, std::ptrdiff_t x) {
            const std::uint8_t* px =
                &s.pixels[static_cast<std::size_t>((y * s.imageWidth + x) * 4)];
            return platform::Colour{px[0], px[1], px[2], px[3]};
        };
        const platform::Colour first = pixel(i * block, j * block);
        for (std::ptrdiff_t y = i * block; y < (i + 1) * block; ++y)
            for (std::ptrdiff_t x = j * block; x < (j + 1) * block; ++x)
                EXPECT_EQ(pixel(y, x), first) << "a cell's block is one colour";
        return first;
    }
    ADD_FAILURE() << "no cell " << key;
    return {};
}

std::set<std::pair<int, int>> violationsOf(const measures::Demand& d) {
    core::BitRelation relation(static_cast<std::size_t>(d.n));
    std::set<std::pair<int, int>> violations;
    for (auto p : analysis::garpViolations(d.cost, d.columns, d.n, d.n, relation).pairs)
        violations.insert({p.i - 1, p.j - 1});
    return violations;
}

TEST(MatrixSceneTest, TheCellsAreTheRatiosWithTheViolationsInBlack) {
    std::mt19937 random(3);
    // Few observations as rectangles, more as an image of equal blocks.
    std::vector<measures::testing::DemandData> cases;
    for (int trial = 0; trial < 50; ++trial)
        cases.push_back(measures::testing::randomDemand(random, 12));
    cases.push_back(
        measures::testing::continuousDemand(random, int(kVectorCells) + 30, 2, {0.5, 2}, {0.5, 2}));
    for (const auto& data : cases) {
        const measures::Demand d = data.view();
        const auto violations = violationsOf(d);
        const platform::Scene scene = matrixScene(d, {}, "m");
        bool image = false;
        for (const platform::Shape& s : scene.shapes)
            image = image || (s.kind == platform::ShapeKind::Image && s.role == "heat-map");
        EXPECT_EQ(image, d.n > kVectorCells);
        for (int i = 0; i < d.n; ++i)
            for (int j = 0; j < d.n; ++j) {
                const platform::Colour shown = shownCell(scene, d.n, i, j);
                if (violations.count({i, j})) {
                    EXPECT_EQ(shown, kViolationColour);
                } else if (d.own(i) != 0) {
                    EXPECT_EQ(shown, ratioColour(d.at(i, j) / d.own(i))) << i << " " << j;
                } else {
                    EXPECT_EQ(shown, kNoRatioColour);
                }
            }
    }
}

// Beyond kMatrixCells observations a cell covers a square of pairs and shows the mean of
// their colours: the share of violating pairs darkens it by as much, never all black.
TEST(MatrixSceneTest, ACellOfManyPairsShowsTheMeanOfTheirColours) {
    std::mt19937 random(11);
    const auto data =
        measures::testing::continuousDemand(random, int(kMatrixCells) + 1, 2, {0.5, 2}, {0.5, 2});
    const measures::Demand d = data.view();
    const auto violations = violationsOf(d);
    const platform::Scene scene = matrixScene(d, {}, "m");
    const std::ptrdiff_t cells = (d.n + 1) / 2;
    for (std::ptrdiff_t ci : {std::ptrdiff_t{0}, cells / 2, cells - 1})
        for (std::ptrdiff_t cj : {std::ptrdiff_t{0}, cells / 3, cells - 1}) {
            double sum[3] = {0, 0, 0};
            int pairs = 0;
            for (std::ptrdiff_t i = 2 * ci; i < std::min(d.n, 2 * ci + 2); ++i)
                for (std::ptrdiff_t j = 2 * cj; j < std::min(d.n, 2 * cj + 2); ++j) {
                    const platform::Colour c = violations.count({int(i), int(j)})
                                                   ? kViolationColour
                                                   : ratioColour(d.at(i, j) / d.own(i));
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                    ++pairs;
                }
            const platform::Colour shown = shownCell(scene, cells, ci, cj);
            EXPECT_NEAR(shown.r, sum[0] / pairs, 0.51);
            EXPECT_NEAR(shown.g, sum[1] / pairs, 0.51);
            EXPECT_NEAR(shown.b, sum[2] / pairs, 0.51);
        }
}

TEST(MatrixSceneTest, AllWordsAreOnThePage) {
    std::mt19937 random(13);
    for (int n : {3, 40, 41, 600}) {
        const auto data = measures::testing::continuousDemand(random, n, 2, {0.5, 2}, {0.5, 2});
        std::vector<std::string> labels;
        for (int k = 0; k < n; ++k)
            labels.push_back("2021-03-" + std::to_string(k + 1));
        testing::expectWordsOnThePage(matrixScene(data.view(), labels,
                                                  "Revealed preferences as a matrix: the data set "
                                                  "with a rather long name of its own.txt"));
    }
}

}  // namespace
}  // namespace kavrel::pictures
