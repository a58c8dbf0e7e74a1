// The matrix viewer worked by a scripted user: the five views, their lines and titles, the
// sideways scrolling, the unreadable data file, OUTPUT on the raw view, help and closing.
#include "reports/matrix_viewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "resources/matrix_dialog.h"
#include "tests/reports/matrix_fixture.h"
#include "tests/support/test_files.h"

namespace kavrel::reports {
namespace {

namespace fs = std::filesystem;
namespace ids = resources::matrix;
namespace user = platform::headless::user;
using platform::Window;
using platform::headless::HeadlessPlatform;
using testing::kThreeObservations;
using testing::ViewerSeen;

// Texts right-aligned in columns of 14, each directly after the other.
std::string cells(std::initializer_list<const char*> texts) {
    // Each text must fit in 14 characters: a longer one would wrap the unsigned difference and
    // make the string constructor throw. Wider values are therefore written beside the call.
    std::string line;
    for (const char* text : texts)
        line += std::string(14 - std::string(text).size(), ' ') + text;
    return line;
}

// Each line has a label, three prices and three quantities, 3 + 6 * 14 = 87 characters, so any of
// them gives the width expected of this view.
const std::vector<std::string> kRawLines = {
    "1.0" + cells({"10.0000", "8.0000", "20.0000", "1.0000", "0.0000", "0.0000"}),
    "2.0" + cells({"9.0000", "10.0000", "20.0000", "0.0000", "1.0000", "0.0000"}),
    "3.0" + cells({"20.0000", "20.0000", "10.0000", "0.0000", "0.0000", "1.0000"}),
};
// Row i, column j is the cost of bundle j at the prices of observation i: in row 1, column 2, 10 *
// 0 + 8 * 1 + 20 * 0 = 8. Matrix lines put three blanks after the label, raw lines none.
const std::vector<std::string> kCostLines = {
    "1   " + cells({"10.0000", "8.0000", "20.0000"}),
    "2   " + cells({"9.0000", "10.0000", "20.0000"}),
    "3   " + cells({"20.0000", "20.0000", "10.0000"}),
};

int widthOf(const std::string& line) {
    return static_cast<int>(line.size()) * HeadlessPlatform::kCharWidth;
}

class MatrixViewerTest : public testing::MatrixTest {};

TEST_F(MatrixViewerTest, OpensOnTheRawObservationsWithoutHeader) {
    load(kThreeObservations, 0, 3, 3);
    std::vector<ViewerSeen> seen;
    EXPECT_EQ(openViewer({look(seen)}), 1);
    ASSERT_EQ(seen.size(), 1u);
    // The label's "%.1f" is followed at once by the first value in its 14 columns.
    EXPECT_EQ(seen[0].lines[0].substr(0, 17), "1.0       10.0000");
    EXPECT_EQ(seen[0].lines, kRawLines);
    EXPECT_EQ(seen[0].title, "Raw Observations: 3.00");
    EXPECT_EQ(seen[0].path, core::state().szFile);
    EXPECT_EQ(seen[0].extent, widthOf(kRawLines[0]));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

// The header lines come from the file as it is when the view is shown, whole and without
// their line ends, in file order; the observations follow in ascending order.
TEST_F(MatrixViewerTest, RawViewShowsTheHeaderLinesOfTheFileThenTheObservations) {
    const std::string longLine(5000, 'x');
    struct Case {
        const char* name;
        int skip;
        std::string loadedHeader;     // the header when the file is read
        std::string headerWhenShown;  // the file's start when the view is shown
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"three lines, CR LF",
         3,
         "Year p1 p2 p3 q1 q2 q3\r\n  indented\twith a tab \r\nthird\r\n",
         "Year p1 p2 p3 q1 q2 q3\r\n  indented\twith a tab \r\nthird\r\n",
         {"Year p1 p2 p3 q1 q2 q3", "  indented\twith a tab ", "third"}},
        {"a line longer than any read piece",
         2,
         "a\nb\n",
         "first\n" + longLine + "\n",
         {"first", longLine}},
        {"the file has become shorter than LinesSkip lines",
         3,
         "a\nb\nc\n",
         "only one line",
         {"only one line"}},
        {"the file has become empty", 2, "a\nb\n", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.loadedHeader + kThreeObservations, c.skip, 3, 3);
        // Replaces the whole file, observations included. These must still be shown, so they can
        // come only from memory, while the header must follow the new content; in the last three
        // cases it differs from the one loaded.
        writeFile("data.txt", c.headerWhenShown);
        std::vector<ViewerSeen> seen;
        openViewer({look(seen)});
        // Missing header lines leave no blank entries: with 3 lines to skip and one left in the
        // file, the list holds 1 + 3 entries.
        std::vector<std::string> expected = c.shown;
        expected.insert(expected.end(), kRawLines.begin(), kRawLines.end());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].lines, expected);
        EXPECT_EQ(seen[0].title, "Raw Observations: 3.00");
    }
}

// Raw lines write the label with one decimal, matrix lines in its 4-digit form.
TEST_F(MatrixViewerTest, LabelsReadAsTheirViewWritesThem) {
    // Three observations of one good: label, price, quantity. A cost cell is price i times
    // quantity j, so row 2 is 2 * 1, 2 * 2, 2 * 4. Four significant digits turn the label 100000
    // into 1e+05, while one decimal keeps it whole.
    load("100000 1 1\n2.5 2 2\n-3 4 4\n", 0, 3, 1);
    std::vector<ViewerSeen> seen;
    openViewer({look(seen), user::clickStep(ids::kCost), look(seen)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].lines, (std::vector<std::string>{"100000.0" + cells({"1.0000", "1.0000"}),
                                                       "2.5" + cells({"2.0000", "2.0000"}),
                                                       "-3.0" + cells({"4.0000", "4.0000"})}));
    EXPECT_EQ(seen[1].lines,
              (std::vector<std::string>{"1e+05   " + cells({"1.0000", "2.0000", "4.0000"}),
                                        "2.5   " + cells({"2.0000", "4.0000", "8.0000"}),
                                        "-3   " + cells({"4.0000", "8.0000", "16.0000"})}));
}

// Each matrix view shows its own block of the last run, one line per row, with the title
// that names it (one decimal; the raw view has two).
TEST_F(MatrixViewerTest, EachMatrixViewShowsItsBlock) {
    load(kThreeObservations, 0, 3, 3);
    runTests();
    struct Case {
        int button;
        std::string title;
        std::vector<std::string> lines;
    };
    // WARP divides each row by its diagonal: 8 / 10 = 0.8 and 9 / 10 = 0.9. GARP is 1 between
    // observations 1 and 2 in both directions, and 0 towards 3, whose bundle costs them 20 against
    // the 10 they spent. GARPe keeps the costs but scales the diagonal by the efficiencies: 0.8 *
    // 10 = 8, 0.9 * 10 = 9, 1 * 10 = 10.
    const std::vector<Case> cases = {
        {ids::kCost, "Expenditure Matrix: 3.0 x 3.0", kCostLines},
        {ids::kWarp,
         "WARP Matrix: 3.0 x 3.0",
         {"1   " + cells({"1.0000", "0.8000", "2.0000"}),
          "2   " + cells({"0.9000", "1.0000", "2.0000"}),
          "3   " + cells({"2.0000", "2.0000", "1.0000"})}},
        {ids::kGarp,
         "GARP Matrix: 3.0 x 3.0",
         {"1   " + cells({"1.0000", "1.0000", "0.0000"}),
          "2   " + cells({"1.0000", "1.0000", "0.0000"}),
          "3   " + cells({"0.0000", "0.0000", "1.0000"})}},
        {ids::kGarpE,
         "GARPe Matrix: 3.0 x 3.0",
         {"1   " + cells({"8.0000", "8.0000", "20.0000"}),
          "2   " + cells({"9.0000", "9.0000", "20.0000"}),
          "3   " + cells({"20.0000", "20.0000", "10.0000"})}},
        {ids::kData, "Raw Observations: 3.00", kRawLines},
    };
    std::vector<int> buttons;
    for (const Case& c : cases)
        buttons.push_back(c.button);
    std::vector<ViewerSeen> seen = seeViews(buttons);
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].title);
        EXPECT_EQ(seen[k].title, cases[k].title);
        EXPECT_EQ(seen[k].lines, cases[k].lines);
    }
}

TEST_F(MatrixViewerTest, ViewsBeforeTheFirstRunShowZeros) {
    // The tests are not run here. Loading already computes the costs, so that view has real values
    // while the other three blocks are still zero.
    load(kThreeObservations, 0, 3, 3);
    std::vector<ViewerSeen> seen;
    openViewer({user::clickStep(ids::kGarp), look(seen), user::clickStep(ids::kGarpE), look(seen),
                user::clickStep(ids::kWarp), look(seen), user::clickStep(ids::kCost), look(seen)});
    const std::string zeros = cells({"0.0000", "0.0000", "0.0000"});
    const std::vector<std::string> zeroLines = {"1   " + zeros, "2   " + zeros, "3   " + zeros};
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].lines, zeroLines);
    EXPECT_EQ(seen[1].lines, zeroLines);
    EXPECT_EQ(seen[2].lines, zeroLines);
    EXPECT_EQ(seen[3].lines, kCostLines);
}

// A value wider than its 14 columns widens them; nothing is cut.
TEST_F(MatrixViewerTest, AWideValueWidensItsColumn) {
    load(kThreeObservations, 0, 3, 3);
    core::AnalysisState& s = core::state();
    // Both values go straight into the blocks the views read. Rows and columns count from 1, and
    // column 1 of the total data is the label, so column 2 is the first price.
    core::element(s.ptr_TotalData, s.columnsT, 1, 2) = 1e15;
    core::element(s.ptr_Expenditure, s.columnsE, 2, 3) = -1e15;
    std::vector<ViewerSeen> seen;
    openViewer({look(seen), user::clickStep(ids::kCost), look(seen)});
    ASSERT_EQ(seen.size(), 2u);
    // The label 1.0 runs straight into 1000000000000000.0000, which takes 21 characters, so the
    // line grows from 87 to 94.
    EXPECT_EQ(seen[0].lines[0], "1.01000000000000000.0000" +
                                    cells({"8.0000", "20.0000", "1.0000", "0.0000", "0.0000"}));
    EXPECT_EQ(seen[1].lines[1], "2   " + cells({"9.0000", "10.0000"}) + "-1000000000000000.0000");
    EXPECT_EQ(seen[0].extent, widthOf(seen[0].lines[0]));
}

// The sideways scrolling follows the widest line shown since the viewer opened: a view of
// shorter lines keeps it, and a new viewer starts again from its own lines.
TEST_F(MatrixViewerTest, TheScrollingOnlyGrowsWhileTheViewerIsOpen) {
    load(kThreeObservations, 0, 3, 3);
    core::AnalysisState& s = core::state();
    // With four decimals 1e60 takes 61 + 5 = 66 characters. Row 2 of the cost view then has 4 + 2
    // * 14 + 66 = 98, more than the 87 of a raw line.
    core::element(s.ptr_Expenditure, s.columnsE, 2, 3) = 1e60;
    std::vector<ViewerSeen> seen;
    std::vector<std::int64_t> widths;
    auto width = [&](Window&) { widths.push_back(matrixViewer().wLBWidth); };
    openViewer({look(seen), user::clickStep(ids::kCost), look(seen), width,
                user::clickStep(ids::kData), look(seen), user::clickStep(ids::kGarp), look(seen)});
    ASSERT_EQ(seen.size(), 4u);
    const int raw = widthOf(kRawLines[0]);
    const int wide = widthOf(seen[1].lines[1]);
    ASSERT_GT(wide, raw);
    EXPECT_EQ(seen[0].extent, raw);
    EXPECT_EQ(seen[1].extent, wide);
    EXPECT_EQ(widths, std::vector<std::int64_t>{wide});
    // The raw lines (87 characters) and the GARP lines (46) are both shorter than 98, so neither
    // may change the extent.
    EXPECT_EQ(seen[2].extent, wide);
    EXPECT_EQ(seen[3].extent, wide);
    EXPECT_EQ(matrixViewer().hMatList, nullptr);

    // The raw data was not changed, so an extent above 87 characters could only be left over from
    // the first viewer.
    seen.clear();
    openViewer({look(seen)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].extent, raw);
}

// A viewer that cannot read the data file when it opens starts its scrolling from nothing
// too: the matrix views then widen it to their own lines, not to an earlier viewer's.
TEST_F(MatrixViewerTest, AViewerWithoutItsDataFileStartsTheScrollingFromNothing) {
    load(kThreeObservations, 0, 3, 3);
    core::AnalysisState& s = core::state();
    core::element(s.ptr_Expenditure, s.columnsE, 2, 3) = 1e60;
    // This viewer reaches the 98 characters of the cost view. The file goes only after it has
    // closed, so the next viewer has no raw lines to measure.
    openViewer({user::clickStep(ids::kCost)});
    fs::remove(s.szFile);

    std::vector<ViewerSeen> seen;
    openViewer({look(seen), user::clickStep(ids::kGarp), look(seen)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].extent, 0);
    // A GARP line has 4 + 3 * 14 = 46 characters, less than a raw line's 87, so neither the
    // earlier viewer nor a raw view can have set this extent.
    EXPECT_EQ(seen[1].extent, widthOf(seen[1].lines[0]));
    EXPECT_LT(seen[1].extent, widthOf(kRawLines[0]));
}

// The raw view tells the user; the list stays empty and the title keeps its text.
TEST_F(MatrixViewerTest, AnUnreadableDataFileLeavesTheRawViewEmpty) {
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "removed");
        load(kThreeObservations, 0, 3, 3);
        const std::string path = core::state().szFile;
        // Drops earlier records, so the single box expected below belongs to this round.
        ui.clearRecords();
        std::vector<ViewerSeen> seen;
        // Runs between two views: the viewer opens with a readable file and loses it before the
        // raw view is asked for again. In the second round a directory takes the name, so the path
        // exists but holds no readable text.
        auto removeFile = [&](Window&) {
            fs::remove(path);
            if (directory)
                fs::create_directory(path);
        };
        openViewer(
            {user::clickStep(ids::kCost), removeFile, user::clickStep(ids::kData), look(seen)});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].lines.empty());
        EXPECT_EQ(seen[0].title, "Expenditure Matrix: 3.0 x 3.0");
        ASSERT_EQ(ui.boxes().size(), 1u);
        const auto& box = ui.boxes()[0];
        EXPECT_EQ(box.caption, "File Read Error");
        EXPECT_EQ(box.text, "Unable to read file. Check path.");
        EXPECT_EQ(box.icon, platform::Icon::Information);
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Matrix");
        // Clears the directory as well, so that its name is free again; in the first round nothing
        // is left to remove.
        fs::remove_all(path);
    }
}

TEST_F(MatrixViewerTest, AViewerOpenedWithoutItsDataFileHasNoTitle) {
    load(kThreeObservations, 0, 3, 3);
    // With no file from the start, no view has set a title yet, so it is empty here instead of
    // keeping an earlier one. The path is shown all the same.
    fs::remove(core::state().szFile);
    std::vector<ViewerSeen> seen;
    openViewer({look(seen)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].lines.empty());
    EXPECT_EQ(seen[0].title, "");
    EXPECT_EQ(seen[0].path, core::state().szFile);
    EXPECT_EQ(shownBoxes(),
              std::vector<std::string>{"File Read Error: Unable to read file. Check path."});
}

TEST_F(MatrixViewerTest, OutputOfTheRawViewIsTurnedAway) {
    load(kThreeObservations, 0, 3, 3);
    std::vector<ViewerSeen> seen;
    openViewer({user::clickStep(ids::kOutput), look(seen)});
    ASSERT_EQ(ui.boxes().size(), 1u);
    const auto& box = ui.boxes()[0];
    EXPECT_EQ(box.caption, "Duplicate Data");
    EXPECT_EQ(box.text,
              "This series is already on your disk. Choose one of the matrix buttons if you "
              "would like an output.");
    EXPECT_EQ(box.icon, platform::Icon::Information);
    EXPECT_EQ(box.beepsBefore, 1);
    // The refusal must leave no trace: no output file beside the data file, and none of the three
    // lines marked.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"data.txt"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].marked, std::vector<bool>(3, false));
}

// Commands the viewer handles answer true, all others false; OK and Escape end it with 1.
TEST_F(MatrixViewerTest, CommandsHelpAndClosing) {
    load(kThreeObservations, 0, 3, 3);
    struct Case {
        int id;
        std::intptr_t notification;
        bool handled;
    };
    const std::vector<Case> cases = {
        {ids::kData, platform::notify::kClicked, true},
        {ids::kCost, platform::notify::kClicked, true},
        {ids::kWarp, platform::notify::kClicked, true},
        {ids::kGarp, platform::notify::kClicked, true},
        {ids::kGarpE, platform::notify::kClicked, true},
        {ids::kHelp, platform::notify::kClicked, true},
        {ids::kList, platform::notify::kClicked, false},
        {ids::kTitle, platform::notify::kKillFocus, false},
        {4242, platform::notify::kClicked, false},
    };
    // Calls the dialog procedure directly, because its return value is what is checked. The dialog
    // is open during this step, so the view commands have a list to fill.
    auto send = [&](Window& dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(MATRIXPROC(dialog, platform::msg::kCommand, static_cast<std::uintptr_t>(c.id),
                                 c.notification),
                      c.handled);
        }
        EXPECT_FALSE(MATRIXPROC(dialog, platform::msg::kTimer, 1, 0));
        // None of these messages may end the dialog, so the result 1 below comes from the OK that
        // openViewer presses afterwards.
        EXPECT_FALSE(dialog.ended());
    };
    EXPECT_EQ(openViewer({send}), 1);
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].ownerName, "Matrix");
    EXPECT_EQ(ui.helpCalls()[0].command, platform::HelpCommand::Context);
    EXPECT_EQ(ui.helpCalls()[0].data, 264u);

    // openViewer finishes with OK, so Escape needs a script and a modal run of its own.
    ui.scriptDialog("Matrix", {user::escapeStep()});
    EXPECT_EQ(platform::runModalDialog(resources::MatrixTemplate(), main, MATRIXPROC), 1);
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

// Every line of a view of 300 observations is complete: the label, three blanks and one
// 14-column value per column, each within half a unit of the fourth decimal of its cell.
TEST_F(MatrixViewerTest, ALargeMatrixHasCompleteLines) {
    const int n = 300;
    load(kavrel::testing::wholeNumberData(n), 0, n, 2);
    runTests();
    const core::AnalysisState& s = core::state();
    // Expected values are computed from the state, as each view has 300 * 300 = 90000 cells.
    auto cost = [&s](int r, int c) { return core::element(s.ptr_Expenditure, s.columnsE, r, c); };
    struct Case {
        int button;
        std::function<double(int, int)> value;
    };
    // A WARP row with a zero diagonal cannot be divided and is expected as 0. ptr_M and ptr_e
    // count from 0 but the cost cells from 1, hence the r - 1 and c - 1.
    const std::vector<Case> cases = {
        {ids::kCost, cost},
        {ids::kWarp, [&](int r, int c) { return cost(r, r) != 0 ? cost(r, c) / cost(r, r) : 0; }},
        {ids::kGarp, [&](int r, int c) { return s.ptr_M.test(r - 1, c - 1) ? 1.0 : 0.0; }},
        {ids::kGarpE, [&](int r, int c) {
             return r == c ? s.ptr_e[static_cast<std::size_t>(r - 1)] * cost(r, r) : cost(r, c);
         }}};
    std::vector<int> buttons;
    for (const Case& c : cases)
        buttons.push_back(c.button);
    std::vector<ViewerSeen> seen = seeViews(buttons);
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(seen[k].title);
        ASSERT_EQ(seen[k].lines.size(), static_cast<std::size_t>(n));
        for (int r = 1; r <= n; ++r) {
            const std::string& line = seen[k].lines[static_cast<std::size_t>(r - 1)];
            // The label grows from 4 characters in row 1 to 6 in row 300, so columns are counted
            // from its end. In row 12, column 3 starts at 5 + 2 * 14 = 33.
            const std::string label = std::to_string(r) + "   ";
            ASSERT_EQ(line.substr(0, label.size()), label);
            // Holds only if no value is wider than its column; the fixed cell positions below
            // depend on that.
            ASSERT_EQ(line.size(), label.size() + 14u * n);
            for (int c = 1; c <= n; ++c) {
                const std::string cell = line.substr(label.size() + 14u * (c - 1), 14);
                const double value = cases[k].value(r, c);
                // Rounding to four decimals moves a value by at most 0.00005; the extra 1e-9
                // allows for floating-point error.
                ASSERT_NEAR(std::strtod(cell.c_str(), nullptr), value, 0.00005 + 1e-9)
                    << "row " << r << " column " << c;
            }
        }
    }
    // Row 300 has one of the longest labels, so its line of 6 + 300 * 14 = 4206 characters is as
    // wide as any shown. The raw lines, with four values each, are far shorter.
    EXPECT_EQ(seen.back().extent, widthOf(seen[0].lines.back()));
}

}  // namespace
}  // namespace kavrel::reports
