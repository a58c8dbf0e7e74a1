// The panel's charts and the options every picture takes: bins and axes from the data,
// the settings' one check, and a scene given a title and a printed size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "pictures/histogram.h"
#include "pictures/measure_pictures.h"
#include "pictures/panel_pictures.h"
#include "pictures/picture_options.h"
#include "pictures/scene_fit.h"

namespace kavrel::pictures {
namespace {

// Sums the counts of all bins. Compared with the number of finite values, it shows whether a value
// was dropped or counted twice.
std::int64_t total(const Histogram& h) {
    std::int64_t sum = 0;
    for (std::int64_t c : h.counts)
        sum += c;
    return sum;
}

// Each comparison adds 0 or 1, so the result is the number of bins holding at least one value. The
// tests use it to reject a histogram that squeezes its data into too few bars.
std::size_t filledBins(const Histogram& h) {
    std::size_t filled = 0;
    for (std::int64_t c : h.counts)
        filled += c > 0;
    return filled;
}

// A fixed seed gives the same values on every run with the same standard library. The draws are
// uniform from low up to, but not including, high.
std::vector<double> spread(double low, double high, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(low, high);
    std::vector<double> values;
    for (int k = 0; k < count; ++k)
        values.push_back(value(random));
    return values;
}

// Each case brings data that is awkward for a width rule based on quartiles. The checks hold for
// all of them: finite values are counted once, the bins span them, and the number of bins is
// neither too small to show the data nor too large.
TEST(DataHistogramTest, BinsCoverEveryValueOnceAndFollowTheData) {
    std::vector<double> clustered = spread(0.82, 0.9, 10000, 1);  // power of a large panel
    // With fifty ones and a single 0.5 both quartiles are 1, so their distance is 0 and cannot
    // give a bin width by itself. Two filled bins are still required, which keeps 0.5 apart from
    // the ones.
    std::vector<double> ties(50, 1.0);
    ties.push_back(0.5);  // equal quartiles
    // The quartiles of these values lie about 0.5 apart, which suggests a width near 0.1. Reaching
    // 1e9 at that width would take some 10^10 bins, so this case needs the cap kMostDataBins.
    std::vector<double> outlier = spread(0, 1, 999, 2);
    outlier.push_back(1e9);
    struct Case {
        const char* name;
        std::vector<double> values;
        std::size_t leastFilled, mostBins;
    } cases[] = {
        {"clustered", clustered, 10, kMostDataBins},
        {"equal quartiles", ties, 2, 20},
        {"one value", {0.7, 0.7, 0.7}, 1, 1},
        {"far outlier", outlier, 2, kMostDataBins},
        {"with NaN and infinity", {0.1, NAN, 0.2, INFINITY, 0.3, 0.4}, 2, 20},
    };
    for (const Case& c : cases) {
        const DataHistogram made = dataHistogram(c.values, {});
        const Histogram& h = made.histogram;
        std::size_t finite = 0;
        // Starting from the opposite infinities lets the first finite value replace both bounds.
        double least = INFINITY, most = -INFINITY;
        for (double v : c.values)
            if (std::isfinite(v)) {
                ++finite;
                least = std::min(least, v);
                most = std::max(most, v);
            }
        EXPECT_EQ(total(h), std::int64_t(finite)) << c.name;
        // NaN and infinity belong to neither number: they are not counted, and they are not
        // reported as outside either.
        EXPECT_EQ(made.counted, finite) << c.name;
        EXPECT_EQ(made.outside, 0u) << c.name;
        EXPECT_LE(h.low, least) << c.name;
        // The upper end of the last bin may equal the greatest value, since that value is put in
        // the last bin.
        EXPECT_GE(h.low + h.width * double(h.counts.size()), most) << c.name;
        EXPECT_GE(filledBins(h), c.leastFilled) << c.name;
        EXPECT_LE(h.counts.size(), c.mostBins) << c.name;
    }
    // Freedman and Diaconis on 0..99: 2 * 49.5 / 100^(1/3) = 21.3, rounded up to 25.
    std::vector<double> hundred;
    for (int k = 0; k < 100; ++k)
        hundred.push_back(k);
    const Histogram h = dataHistogram(hundred, {}).histogram;
    EXPECT_EQ(h.low, 0);
    EXPECT_EQ(h.width, 25);
    // Bins are closed below: 25 falls in the second bin, 50 in the third and 75 in the fourth,
    // which gives 25 values in each.
    EXPECT_EQ(h.counts, (std::vector<std::int64_t>{25, 25, 25, 25}));
}

TEST(DataHistogramTest, ARangeAskedIsTiledAndWhatLiesOutsideIsCounted) {
    const std::vector<double> values{-0.5, 0, 0.1, 0.3, 0.3, 0.99, 1, 1.5, NAN};
    const DataHistogram four = dataHistogram(values, {0.0, 1.0, 4});
    EXPECT_EQ(four.histogram.low, 0);
    EXPECT_EQ(four.histogram.width, 0.25);
    // With width 0.25 the bins hold 0 and 0.1, then 0.3 twice, then nothing, then 0.99 and 1. Only
    // -0.5 and 1.5 are outside; NaN appears in neither number, so six values are counted.
    EXPECT_EQ(four.histogram.counts, (std::vector<std::int64_t>{2, 2, 0, 2}));
    EXPECT_EQ(four.outside, 2u);
    EXPECT_EQ(four.counted, 6u);
    // Without a count the bins tile the range at about the data's width.
    const DataHistogram own = dataHistogram(spread(0, 1, 1000, 3), {0.0, 2.0, 0});
    EXPECT_NEAR(own.histogram.width * double(own.histogram.counts.size()), 2.0, 1e-12);
    // A thousand uniform values have quartiles about 0.5 apart, so the rule gives 2 * 0.5 / 10 =
    // 0.1, or about 20 bins over a range of 2. The bound leaves room for rounding the width.
    EXPECT_GT(own.histogram.counts.size(), 10u);
    // A value on a bin's edge is that bin's (0.3 / 0.1 falls a hair below 3); the
    // greatest, on the range's end, the last bin's.
    const DataHistogram tenths = dataHistogram({0.3, 0.7, 1.0}, {0.0, 1.0, 10});
    EXPECT_EQ(tenths.histogram.counts, (std::vector<std::int64_t>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1}));
    // A count without a range divides the data's.
    const DataHistogram three = dataHistogram({1, 2, 3, 4}, {std::nullopt, std::nullopt, 3});
    // The width is (4 - 1) / 3 = 1, so 1 and 2 get a bin each, while 3 shares the last one with 4,
    // which lies on its upper end.
    EXPECT_EQ(three.histogram.counts, (std::vector<std::int64_t>{1, 1, 2}));
}

// The grid puts points at both extremes of each axis, where a disc would cross the frame if the
// axes ended exactly at the data. The second group is a single subject, whose values have no
// spread to derive an axis from.
TEST(PanelPictureTest, ScatterPointsAreDrawnWholeInsideTheFrame) {
    std::vector<SubjectValues> subjects;
    for (double power : {0.0, 0.5, 1.0})
        for (double ccei : {0.0, 0.97, 1.0})
            subjects.push_back({ccei, std::nullopt, power});
    for (const auto& group : {subjects, std::vector<SubjectValues>{{1.0, 1.0, 1.0}}}) {
        const PanelPicture picture = panelPicture(PanelKind::Scatter, group, "p");
        ASSERT_EQ(picture.error, "");
        platform::Point top{}, bottom{};
        std::size_t points = 0;
        for (const platform::Shape& s : picture.scene.shapes)
            if (s.role == "frame") {
                // The frame is found in a pass of its own, so the check does not depend on whether
                // the frame or the points come first in the scene. Its two points are the top left
                // and bottom right corners.
                top = s.points[0];
                bottom = s.points[1];
            }
        for (const platform::Shape& s : picture.scene.shapes) {
            if (s.role != "point")
                continue;
            ++points;
            // For a point the first entry is the centre and the second holds the radii, not
            // another position.
            const platform::Point c = s.points[0], r = s.points[1];
            EXPECT_GE(c.x - r.x, top.x);
            EXPECT_LE(c.x + r.x, bottom.x);
            EXPECT_GE(c.y - r.y, top.y);
            EXPECT_LE(c.y + r.y, bottom.y);
        }
        // Without this count the loop above would pass for a scene that has no points at all.
        EXPECT_EQ(points, group.size());
        EXPECT_NE(picture.scene.description.find(std::to_string(group.size()) + " subject"),
                  std::string::npos);
    }
}

TEST(PictureSettingsTest, EachSettingIsCheckedOnce) {
    constexpr double cm = 72 / 2.54;
    // An empty `refused` means the settings must be accepted, with width and height then expected
    // in points of 1/72 inch: 16cm becomes 16 * 72 / 2.54, about 453.5. An expected 0 stands for a
    // side that was not given.
    struct Case {
        PictureSettings settings;
        PictureTakes takes;
        std::optional<PictureSetting> refused;
        double width = 0, height = 0;
    } cases[] = {
        {{"16cm", "", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, {}, 16 * cm},
        {{"160mm", "10cm", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, {}, 16 * cm, 10 * cm},
        {{"6.5in", "", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, {}, 6.5 * 72},
        {{"16", "", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, PictureSetting::Size},
        {{"cm", "", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, PictureSetting::Size},
        {{"2cm", "", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, PictureSetting::Size},
        {{"101cm", "", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, PictureSetting::Size},
        {{"", "10cm", {}, {}, {}, ""}, PictureTakes::SizeAndTitle, PictureSetting::Size},
        {{"", "", {}, 0.0, 1.0, "40"}, PictureTakes::HistogramToo, {}},
        {{"", "", {}, 0.0, 1.0, ""}, PictureTakes::SizeAndTitle, PictureSetting::Range},
        {{"", "", {}, 1.0, 1.0, ""}, PictureTakes::HistogramToo, PictureSetting::Range},
        {{"", "", {}, 0.0, {}, ""}, PictureTakes::HistogramToo, PictureSetting::Range},
        {{"", "", {}, NAN, 1.0, ""}, PictureTakes::HistogramToo, PictureSetting::Range},
        {{"", "", {}, {}, {}, "auto"}, PictureTakes::HistogramToo, {}},
        {{"", "", {}, {}, {}, "0"}, PictureTakes::HistogramToo, PictureSetting::Bins},
        {{"", "", {}, {}, {}, "1001"}, PictureTakes::HistogramToo, PictureSetting::Bins},
        {{"", "", {}, {}, {}, "12x"}, PictureTakes::HistogramToo, PictureSetting::Bins},
        {{"", "", {}, {}, {}, "12"}, PictureTakes::SizeAndTitle, PictureSetting::Bins},
    };
    for (const Case& c : cases) {
        const auto checked = checkPictureSettings(c.settings, c.takes);
        const auto* refusal = std::get_if<PictureRefusal>(&checked);
        const std::string given =
            c.settings.width + "|" + c.settings.height + "|" + c.settings.bins;
        if (c.refused) {
            // A fatal assertion, because the next lines read through the pointer, which is null
            // when the settings were accepted.
            ASSERT_NE(refusal, nullptr) << given;
            EXPECT_EQ(refusal->setting, *c.refused) << given;
            EXPECT_FALSE(refusal->reason.empty());
            continue;
        }
        ASSERT_EQ(refusal, nullptr) << given << ": " << refusal->reason;
        const PictureOptions& options = std::get<PictureOptions>(checked);
        EXPECT_NEAR(options.width, c.width, 1e-9) << given;
        EXPECT_NEAR(options.height, c.height, 1e-9) << given;
    }
    PictureSettings size;
    // The text is only split here, with the units left on each part; checkPictureSettings is what
    // turns them into points.
    EXPECT_TRUE(takeSizeText("16cmx10cm", size));
    EXPECT_EQ(size.width, "16cm");
    EXPECT_EQ(size.height, "10cm");
    EXPECT_FALSE(takeSizeText("1x2x3", size));
    // The scatter's axes follow the data; the histograms take a range and bins.
    const PictureSettings bins{"", "", {}, {}, {}, "10"};
    // The same settings go to both kinds, so the differing result comes from the kind alone.
    EXPECT_TRUE(
        std::holds_alternative<PictureRefusal>(checkPanelSettings(PanelKind::Scatter, bins)));
    EXPECT_TRUE(std::holds_alternative<PictureOptions>(checkPanelSettings(PanelKind::Power, bins)));
}

TEST(PanelPictureTest, ATitleIsSetOrDroppedAndAPrintedSizeKeepsTextAtJournalSizes) {
    const std::vector<SubjectValues> subjects{{0.9, 0.5, 0.81}, {1.0, 1.0, 0.86}, {0.95, 0.7, 0.9}};
    auto drawnTitles = [](const platform::Scene& scene) {
        std::vector<std::string> titles;
        for (const platform::Shape& s : scene.shapes)
            if (s.role == "title")
                titles.push_back(s.text);
        return titles;
    };
    for (PanelKind kind : {PanelKind::Power, PanelKind::Scatter}) {
        const platform::Scene usual = panelPicture(kind, subjects, "data.csv").scene;
        ASSERT_EQ(drawnTitles(usual).size(), 1u);
        EXPECT_NE(usual.title.find("data.csv"), std::string::npos);
        EXPECT_FALSE(usual.description.empty());

        // The title has three states: unset gives the usual one naming the data, a text replaces
        // it, and an empty text removes the drawn title along with the height it took.
        PictureOptions set;
        set.title = "Figure 2";
        const platform::Scene titled = panelPicture(kind, subjects, "data.csv", set).scene;
        EXPECT_EQ(titled.title, "Figure 2");
        EXPECT_EQ(drawnTitles(titled), std::vector<std::string>{"Figure 2"});

        PictureOptions none;
        none.title = "";
        const platform::Scene bare = panelPicture(kind, subjects, "data.csv", none).scene;
        EXPECT_TRUE(drawnTitles(bare).empty());
        EXPECT_EQ(bare.title, usual.title);  // still the document's name
        EXPECT_LT(bare.height, usual.height);

        PictureOptions printed;
        printed.width = 16 / 2.54 * 72;
        printed.height = 10 / 2.54 * 72;
        printed.title = "";
        const platform::Scene sized = panelPicture(kind, subjects, "data.csv", printed).scene;
        EXPECT_DOUBLE_EQ(sized.width, printed.width);
        EXPECT_DOUBLE_EQ(sized.height, printed.height);
        // Both bounds are checked on every text, since shrinking the picture could make labels
        // unreadable and enlarging it could make them outsized.
        for (const platform::Shape& s : sized.shapes)
            if (s.kind == platform::ShapeKind::Text) {
                EXPECT_GE(s.fontSize, kLeastPrintedText) << s.text;
                EXPECT_LE(s.fontSize, kMostPrintedText) << s.text;
            }
    }
}

TEST(SceneFitTest, AScaledSceneKeepsItsShapesInPlaceAndItsTextLegible) {
    platform::Scene scene;
    scene.width = 1000;
    scene.height = 500;
    platform::Shape dot;
    dot.kind = platform::ShapeKind::Ellipse;
    dot.points = {{500, 250}, {10, 10}};
    platform::Shape big;
    big.kind = platform::ShapeKind::Text;
    big.points = {{100, 40}};
    big.fontSize = 14;
    platform::Shape small = big;
    small.fontSize = 6;
    scene.shapes = {dot, big, small};
    // A height of 0 asks for the scene's own proportions: 500 * 500 / 1000 = 250. The 14 point
    // text would halve to 7, but is held at kLeastPrintedText.
    fitScene(scene, 500, 0);  // half the size, its own proportions
    EXPECT_EQ(scene.width, 500);
    EXPECT_EQ(scene.height, 250);
    EXPECT_EQ(scene.shapes[0].points[0].x, 250);
    EXPECT_EQ(scene.shapes[0].points[1].x, 5);  // the radius scales, never moves
    EXPECT_EQ(scene.shapes[1].fontSize, kLeastPrintedText);
    EXPECT_EQ(scene.shapes[2].fontSize, 6);  // smaller than print's as drawn: kept
    fitScene(scene, 500, 500);               // a taller box: the picture centred in it
    EXPECT_EQ(scene.height, 500);
    // The second fit starts from the 500 by 250 scene, where the dot sits at y = 125. The scale is
    // now 1 and the spare 250 is split evenly, so the dot moves down by 125.
    EXPECT_EQ(scene.shapes[0].points[0].y, 250);
}

TEST(SceneFitTest, AWideChartKeepsItsMarginsAndShowsOnlyNamesThatDoNotOverlap) {
    Efficiencies e;
    for (int i = 1; i <= 60; ++i) {
        e.labels.push_back(std::to_string(i));
        e.garpe.push_back(1 - 0.001 * i);
    }
    platform::Scene scene = efficiencyScene(e, "Efficiencies");
    auto frame = [](const platform::Scene& s) {
        for (const platform::Shape& shape : s.shapes)
            if (shape.role == "frame")
                return shape.points;
        return std::vector<platform::Point>{};
    };
    // Taken as a copy before the fit, because fitScene changes the scene in place.
    const std::vector<platform::Point> before = frame(scene);
    const double width = 16 / 2.54 * 72, rightMargin = scene.width - before[1].x;
    // The height that plain proportional scaling would give; the fit may exceed it but not go
    // below it.
    const double keptShape = scene.height * width / scene.width;
    fitScene(scene, width, 0);
    const std::vector<platform::Point> after = frame(scene);
    EXPECT_EQ(scene.width, width);
    EXPECT_DOUBLE_EQ(scene.height, std::max(keptShape, width / 2));  // no flatter than 2:1
    EXPECT_EQ(after[0].x, before[0].x);  // the margins keep their size
    EXPECT_DOUBLE_EQ(scene.width - after[1].x, rightMargin);
    // Right edge of the last name seen, so each name must begin at or after it. This relies on the
    // names standing in the scene from left to right; -1 lets the first one start at the page's
    // edge.
    double shownUpTo = -1;
    std::size_t names = 0;
    for (const platform::Shape& s : scene.shapes) {
        if (s.role != "tick-x")
            continue;
        ++names;
        const double half = textWidth(s.text, s.fontSize) / 2;
        EXPECT_GE(s.points[0].x - half, shownUpTo) << s.text;
        EXPECT_GE(s.points[0].x, after[0].x);
        EXPECT_LE(s.points[0].x, after[1].x);
        shownUpTo = s.points[0].x + half;
    }
    // Some of the 60 names must go at this width, yet dropping nearly all of them would also
    // satisfy the overlap check, hence a bound on each side.
    EXPECT_GT(names, 10u);
    EXPECT_LT(names, 60u);
}

}  // namespace
}  // namespace kavrel::pictures
