// The GARP matrix view shows the closure of the run's direct relation, made only when it
// is first shown: after a run, and after the run that follows Convert (which clears the
// run before), against Warshall's plain loop on the run's expenditures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/matrix_dialog.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/test_files.h"

namespace kavrel::shell {
namespace {

using testing::ProgramTest;
namespace ids = resources::mainwin;
namespace user = platform::headless::user;

using Cells = std::vector<std::vector<bool>>;

class GarpViewTest : public ProgramTest {
  protected:
    // The cells of the GARP view, as its lines show them (label, three blanks, 14 columns
    // a cell).
    Cells viewed(int n) {
        std::vector<std::string> lines;
        ui.scriptDialog(resources::MatrixTemplate().name,
                        {user::clickStep(resources::matrix::kGarp),
                         [&](platform::Window& dialog) {
                             const platform::Control& list = dialog.item(resources::matrix::kList);
                             for (std::size_t k = 0; k < list.count(); ++k)
                                 lines.emplace_back(list.item(k));
                         },
                         user::clickStep(resources::matrix::kOk)});
        press(ids::kMatrix);
        Cells cells(static_cast<std::size_t>(n), std::vector<bool>(static_cast<std::size_t>(n)));
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(n));
        for (int r = 1; r <= n && r <= static_cast<int>(lines.size()); ++r) {
            const std::string& line = lines[static_cast<std::size_t>(r - 1)];
            const std::size_t start = std::to_string(r).size() + 3;
            for (int c = 1; c <= n; ++c)
                cells[r - 1][c - 1] =
                    std::strtod(line.substr(start + 14u * (c - 1), 14).c_str(), nullptr) == 1;
        }
        return cells;
    }
};

// The direct relation of the state's expenditures, and its closure by Warshall's loop.
struct Relations {
    Cells direct, closed;
};
Relations relationsOfTheState(int n) {
    const core::AnalysisState& s = core::state();
    Cells direct(n, std::vector<bool>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            direct[i][j] = core::element(s.ptr_Expenditure, s.columnsE, i + 1, i + 1) >=
                           core::element(s.ptr_Expenditure, s.columnsE, i + 1, j + 1);
    Cells closed = direct;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            if (closed[i][k])
                for (int j = 0; j < n; ++j)
                    if (closed[k][j])
                        closed[i][j] = true;
    return {direct, closed};
}

TEST_F(GarpViewTest, ShowsTheClosureOfEachRunAndNoneOfTheDataBeforeConvert) {
    const int n = 70;
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::wholeNumberData(n)), 0, 1, std::to_string(n), "2");
    press(ids::kBegin);
    const Relations run = relationsOfTheState(n);
    ASSERT_NE(run.closed, run.direct);  // the chains make the closure differ

    EXPECT_TRUE(core::state().garpClosureOwed);
    EXPECT_EQ(viewed(n), run.closed);
    ui.scriptDialog(resources::MathTemplate().name, {user::clickStep(resources::math::kLog10),
                                                     user::clickStep(resources::math::kConvert)});
    press(ids::kConvert);
    // Convert clears the run: neither the view nor Undo brings it back over the new data.
    EXPECT_FALSE(enabled(ids::kMatrix));
    EXPECT_FALSE(enabled(ids::kUndo));
    // A run made after Convert leaves its own closure owed, and shows it.
    press(ids::kBegin);
    EXPECT_TRUE(core::state().garpClosureOwed);
    EXPECT_EQ(viewed(n), relationsOfTheState(n).closed);
}

}  // namespace
}  // namespace kavrel::shell
