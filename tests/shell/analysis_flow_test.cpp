// A whole analysis through the main window's commands, as a user runs it.
#include <gtest/gtest.h>

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "platform/headless/user.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "tests/shell/shell_fixture.h"

namespace kavrel::shell {
namespace {

using testing::ProgramTest;
namespace ids = resources::mainwin;

class AnalysisFlowTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_NE(start(), nullptr);
        openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
        press(ids::kBegin);
    }

    // Every text field of the panel, in the order Clear and Undo walk them.
    std::vector<std::string> fields() const {
        std::vector<std::string> texts;
        for (int id : {ids::kObservations, ids::kRho, ids::kSigma1, ids::kChiSquare1,
                       ids::kChiSquare5, ids::kWarpViolations, ids::kSigma5, ids::kGarpViolations,
                       ids::kAboveDiagonal, ids::kBelowDiagonal, ids::kCompareWith})
            texts.push_back(field(id));
        return texts;
    }
};

const std::vector<std::string> kPanel = {"3",      "0.020298", "0.005368", "11.3449",
                                         "7.8147", "1",        "0.007792", "2",
                                         "1 of 3", "1 of 3",   "0"};

const char* kResultsFile =
    "\t\t\tKavrel 1.2 Data Analysis Results\r\n\r\n\t\tWARP Results\r\n1 Violations\r\n"
    "\tViolating Pairs (i, j)\r\n1(P) - 2(Q): 0.8\r\n\r\n\tViolating Pairs (j, i)\r\n"
    "2(Q) - 1(P): 0.9\r\n\r\n\tNumber Above Diagonal\r\n1 of 3\r\n\tNumber Below Diagonal\r\n"
    "1 of 3\r\n\r\n\t\tGARP Results\r\n2 Violations\r\n2(P) and 1(Q): 9.0000\r\n"
    "1(P) and 2(Q): 8.0000\r\n\r\n\r\n\t\tTsur Test Results\r\n\r\n"
    "Sigma Value: 0.005368 at the 1% level of significance\r\n"
    "Sigma Value: 0.007792 at the 5% level of significance\r\nCompare with: 0 \r\n"
    "1 Iteration(s) to satisfy GARPe";

TEST_F(AnalysisFlowTest, TheTestsFillThePanel) {
    EXPECT_EQ(fields(), kPanel);
    EXPECT_EQ(list(ids::kWarpPairsIJ), std::vector<std::string>{"1(P) - 2(Q): 0.8"});
    EXPECT_EQ(list(ids::kWarpPairsJI), std::vector<std::string>{"2(Q) - 1(P): 0.9"});
    EXPECT_EQ(list(ids::kGarpList),
              (std::vector<std::string>{"2(P) and 1(Q): 9.0000", "1(P) and 2(Q): 8.0000"}));
    EXPECT_EQ(core::state().iter, 1);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(AnalysisFlowTest, SaveWritesTheResultsFileAndConfirms) {
    press(ids::kSave);
    EXPECT_EQ(readFile(dir / "results.txt"), kResultsFile);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Results Saved");
    EXPECT_EQ(ui.boxes()[0].text,
              "All results written to file " + (dir / "results.txt").string() + ".");
    EXPECT_EQ(ui.boxes()[0].beepsBefore, 0);
    EXPECT_FALSE(enabled(ids::kSave));
    // Close no longer asks.
    press(ids::kClose);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(main->destroyed());
}

TEST_F(AnalysisFlowTest, SaveIntoAMissingDirectoryKeepsSaveEnabled) {
    core::setProgramDirectory(dir / "missing");
    press(ids::kSave);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "File creation error");
    EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
    EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Exclamation);
    EXPECT_TRUE(enabled(ids::kSave));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(AnalysisFlowTest, ClearUndoAndSaveAgainGiveTheSameFile) {
    press(ids::kSave);
    std::string first = readFile(dir / "results.txt");
    press(ids::kClear);
    EXPECT_EQ(fields(), std::vector<std::string>(11, ""));
    EXPECT_TRUE(list(ids::kGarpList).empty());
    EXPECT_FALSE(enabled(ids::kSave));
    EXPECT_FALSE(enabled(ids::kClear));
    press(ids::kUndo);
    EXPECT_EQ(fields(), kPanel);
    EXPECT_EQ(list(ids::kGarpList).size(), 2u);
    EXPECT_TRUE(enabled(ids::kSave));
    EXPECT_FALSE(enabled(ids::kUndo));
    EXPECT_FALSE(enabled(ids::kClear));
    press(ids::kSave);
    EXPECT_EQ(readFile(dir / "results.txt"), first);
}

TEST_F(AnalysisFlowTest, BeginTwiceGivesTheSameResults) {
    press(ids::kBegin);
    EXPECT_EQ(fields(), kPanel);
    EXPECT_EQ(list(ids::kWarpPairsJI).size(), 1u);
    EXPECT_EQ(list(ids::kGarpList).size(), 2u);
    press(ids::kSave);
    EXPECT_EQ(readFile(dir / "results.txt"), kResultsFile);
}

// Convert changes the data the panel's run was made of: the run is cleared as by a new
// description, so nothing shows, saves or exports it; Begin tests the converted data.
TEST_F(AnalysisFlowTest, ConvertClearsTheRunOfTheDataBefore) {
    namespace user = platform::headless::user;
    ui.scriptDialog(resources::MathTemplate().name, {user::clickStep(resources::math::kLog10),
                                                     user::clickStep(resources::math::kConvert)});
    press(ids::kConvert);
    EXPECT_EQ(fields(), std::vector<std::string>(11, ""));
    for (int id : {ids::kWarpPairsIJ, ids::kWarpPairsJI, ids::kGarpList})
        EXPECT_TRUE(list(id).empty()) << id;
    for (int id : {ids::kSave, ids::kClear, ids::kUndo, ids::kSummary, ids::kMatrix, ids::kConvert,
                   ids::kStats, ids::kMeasures, ids::kExport, ids::kGraph})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(ids::kBegin));
    ui.clearRecords();
    for (int id : {ids::kSave, ids::kUndo, ids::kClose})
        press(id);
    EXPECT_FALSE(std::filesystem::exists(dir / "results.txt"));
    EXPECT_TRUE(ui.boxes().empty());  // Close asks nothing: no run is left unsaved
}

TEST_F(AnalysisFlowTest, BeginAfterConvertTestsTheConvertedData) {
    namespace user = platform::headless::user;
    ui.scriptDialog(resources::MathTemplate().name, {user::clickStep(resources::math::kLog10),
                                                     user::clickStep(resources::math::kConvert)});
    press(ids::kConvert);
    press(ids::kBegin);
    // log10 of the expenditures leaves every pair's order: the same violations, other values
    const std::vector<std::string> shown = fields();
    EXPECT_EQ(shown[0], "3");
    EXPECT_EQ(shown[5], "1");
    EXPECT_EQ(shown[7], "2");
    EXPECT_NE(shown, kPanel);
    for (int id : {ids::kSave, ids::kSummary, ids::kMatrix, ids::kExport, ids::kGraph})
        EXPECT_TRUE(enabled(id)) << id;
    press(ids::kSave);
    EXPECT_NE(readFile(dir / "results.txt"), kResultsFile);
}

// The diagonal counts leave out the row of an observation that spends nothing (its ratios
// are not defined), while its pairs stay in the total, as the help says.
TEST_F(AnalysisFlowTest, AnObservationThatSpendsNothingIsLeftOutOfTheDiagonalCounts) {
    openDescribed(writeFile("zero.txt", "1 1 1 1 0\n2 1 2 0 0\n3 2 1 0 1\n"), 0, 1, "3", "2");
    press(ids::kBegin);
    // Row 1 finds bundle 2 cheaper (above), row 3 likewise (below); row 2 counts nothing.
    EXPECT_EQ(field(ids::kAboveDiagonal), "1 of 3");
    EXPECT_EQ(field(ids::kBelowDiagonal), "1 of 3");
}

}  // namespace
}  // namespace kavrel::shell
