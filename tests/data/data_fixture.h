// Helpers of the data tests: the worked example file and views of the loaded matrices.
#pragma once

#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "data/reader.h"
#include "platform/services.h"
#include "resources/info_dialog.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/matrix_rows.h"

namespace kavrel::data::testing {

// Three observations of two goods, one header line, Method 1: prices (10, 20), (11, 21),
// (12, 22) and quantities (3, 4), (5, 6), (7, 8).
inline constexpr const char* kWorkedExample =
    "Year p1 p2 q1 q2\n"
    "1 10 20 3 4\n"
    "2 11 21 5 6\n"
    "3 12 22 7 8\n";

using kavrel::testing::Rows;
using kavrel::testing::rowsOf;

inline Rows totalData() {
    const core::AnalysisState& s = core::state();
    return rowsOf(s.ptr_TotalData, s.columnsT, s.rows);
}
inline Rows expenditure() {
    const core::AnalysisState& s = core::state();
    return rowsOf(s.ptr_Expenditure, s.columnsE, s.rows);
}

// The matrices of the worked example.
inline const Rows kExampleTotalData = {{1, 10, 20, 3, 4}, {2, 11, 21, 5, 6}, {3, 12, 22, 7, 8}};
inline const Rows kExampleExpenditure = {{110, 170, 230}, {117, 181, 245}, {124, 192, 260}};

// Runs the reader as the dialog's OK does, with a data description dialog as the owner of
// its message boxes.
class ReaderTest : public kavrel::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dialog = platform::createModelessDialog(resources::InfoTemplate(), main, ignoreAll);
    }
    void TearDown() override {
        if (dialog && !dialog->destroyed())
            platform::destroyWindow(*dialog);
        HeadlessTest::TearDown();
    }

    // Describes a file of this content and reads it; columnsP = columnsQ = goods. What
    // the read found.
    ReadSummary read(const std::string& content, int skip, int method, int rows, int goods) {
        core::AnalysisState& s = core::state();
        s.szFile = writeFile("data.txt", content).string();
        s.LinesSkip = static_cast<std::int16_t>(skip);
        s.Method = static_cast<std::int16_t>(method);
        s.rows = static_cast<std::int16_t>(rows);
        s.columnsP = s.columnsQ = static_cast<std::int16_t>(goods);
        return readDescribedData(*dialog);
    }

    platform::Window* dialog = nullptr;

  private:
    static bool ignoreAll(platform::Window&, unsigned, std::uintptr_t, std::intptr_t) {
        return false;
    }
};

}  // namespace kavrel::data::testing
