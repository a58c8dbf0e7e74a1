// The Graph command over the analysis state: the window's pages, the first drawn at once
// from the data Begin tested.
#include <gtest/gtest.h>

#include <set>

#include "core/analysis_state.h"
#include "pictures/state_pictures.h"
#include "platform/headless/user.h"
#include "resources/main_window.h"
#include "resources/measures_dialog.h"
#include "shell/graph_window.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/test_files.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::mainwin;
using GraphWindowTest = testing::ProgramTest;

TEST_F(GraphWindowTest, GraphShowsThePagesOfTheDataBeginTested) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    ui.clearRecords();
    press(ids::kGraph);
    EXPECT_TRUE(ui.boxes().empty());
    ASSERT_EQ(ui.pictures().size(), 1u);
    const auto& shown = ui.pictures()[0];
    EXPECT_EQ(shown.title, "Revealed preferences: data.txt");
    EXPECT_EQ(shown.pages, (std::vector<std::string>{"Graph", "Matrix", "Efficiencies", "Power"}));
    ASSERT_EQ(shown.error, "");
    // Observations 1 and 2 each strictly prefer the other: one violating cycle; 3 neither.
    std::set<std::string> nodes, cycle, other;
    for (const platform::Shape& s : shown.first.shapes) {
        if (s.role == "node")
            nodes.insert(s.key);
        if (s.role == "cycle-edge")
            cycle.insert(s.key);
        if (s.role == "edge")
            other.insert(s.key);
    }
    EXPECT_EQ(nodes, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(cycle, (std::set<std::string>{"1>2", "2>1"}));
    EXPECT_TRUE(other.empty());
}

// Each page is drawn as long work when it is first looked at, which the person may
// cancel: the page then says so, and a page looked at again is drawn whole.
TEST_F(GraphWindowTest, EachPageIsDrawnAsLongWorkThatMayBeCancelled) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    press(ids::kGraph);
    ASSERT_EQ(ui.pictures().size(), 1u);
    ASSERT_FALSE(ui.works().empty());
    EXPECT_EQ(ui.works().back(), "Drawing the Graph");
    const platform::PicturePage& page = ui.pictures()[0].makers.at(2);
    std::string error;
    ui.cancelNextWork(0);
    EXPECT_TRUE(page.make(error).shapes.empty());
    EXPECT_EQ(error, kDrawingCancelled);
    EXPECT_EQ(ui.works().back(), "Drawing the Efficiencies");
    error.clear();
    EXPECT_FALSE(page.make(error).shapes.empty());
    EXPECT_EQ(error, "");
}

TEST_F(GraphWindowTest, TheEfficienciesAreTheIterationsOfTheLastBegin) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    auto picture = pictures::pictureOfState(pictures::PictureKind::Efficiencies, "data.txt");
    ASSERT_EQ(picture.error, "");
    std::map<std::string, double> heights;  // of the dots, from the page's foot
    for (const platform::Shape& s : picture.scene.shapes)
        if (s.role == "dot")
            heights[s.key] = picture.scene.height - s.points[0].y;
    // e = 0.8, 0.9 and 1 (the fixture's): heights in that order, evenly spaced.
    ASSERT_EQ(heights.count("GARPe:3"), 1u);
    EXPECT_LT(heights["GARPe:1"], heights["GARPe:2"]);
    EXPECT_NEAR(heights["GARPe:3"] - heights["GARPe:2"], heights["GARPe:2"] - heights["GARPe:1"],
                1e-9);
    EXPECT_EQ(heights.count("Varian:1"), 1u);
}

// The Graph window's pages measure what they draw; the export still holds the last
// Measures run whole, whichever pages were drawn between.
TEST_F(GraphWindowTest, ExportAfterTheGraphHoldsTheLastMeasuresRun) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    ui.scriptDialog(resources::MeasuresTemplate().name,
                    {platform::headless::user::clickStep(resources::measures::kOk)});
    press(ids::kMeasures);
    const auto exportTo = [&](const std::string& name) {
        ui.pickSaveNext((dir / (name + ".csv")).string());
        press(ids::kExport);
        return testing::readFile(dir / (name + "-measures.csv"));
    };
    const std::string measured = exportTo("before");
    for (const char* key : {"sarp.", "houtman_maks.", "mpi.", "power.", "predictive_success"})
        EXPECT_NE(measured.find(key), std::string::npos) << key << "\n" << measured;
    press(ids::kGraph);
    for (auto kind : {pictures::PictureKind::Graph, pictures::PictureKind::Matrix,
                      pictures::PictureKind::Efficiencies, pictures::PictureKind::Power})
        ASSERT_EQ(pictures::pictureOfState(kind, "data.txt").error, "");
    EXPECT_EQ(exportTo("after"), measured);
}

TEST_F(GraphWindowTest, WithoutObservationsThereIsNothingToDraw) {
    core::state() = core::AnalysisState{};
    auto picture = pictures::pictureOfState(pictures::PictureKind::Graph, "x");
    EXPECT_NE(picture.error.find("no observations"), std::string::npos);
}

}  // namespace
}  // namespace kavrel::shell
