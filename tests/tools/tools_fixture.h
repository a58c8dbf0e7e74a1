// A loaded data set for the tools, filled by the test instead of read from a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/analysis_state.h"
#include "core/block.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/matrix_rows.h"

namespace kavrel::tools::testing {

using kavrel::testing::Rows;

class ToolsTest : public kavrel::testing::HeadlessTest {
  protected:
    // Loads `totalData` (each row: label, prices, quantities; as many prices as
    // quantities) and the square `expenditure` matrix of as many observations.
    void load(const Rows& totalData, const Rows& expenditure) {
        core::AnalysisState& s = core::state();
        const auto rows = static_cast<std::int16_t>(totalData.size());
        s.szFile = "data.txt";
        s.rows = rows;
        s.NumObs = rows;
        s.columnsP = s.columnsQ = static_cast<std::int16_t>((totalData.at(0).size() - 1) / 2);
        ASSERT_TRUE(core::allocateMatrices());
        put(s.ptr_TotalData, s.columnsT, totalData);
        put(s.ptr_Expenditure, s.columnsE, expenditure);
    }

    // Observations of one good whose own expenditures are `x`; every other cost is 100.
    void loadExpenditures(const std::vector<double>& x) {
        Rows total;
        Rows costs(x.size(), std::vector<double>(x.size(), 100.0));
        for (std::size_t i = 0; i < x.size(); ++i) {
            total.push_back({static_cast<double>(i + 1), 1.0, x[i]});
            costs[i][i] = x[i];
        }
        load(total, costs);
    }

    static Rows totalData() {
        const core::AnalysisState& s = core::state();
        return get(s.ptr_TotalData, s.columnsT, s.rows);
    }
    static Rows expenditure() {
        const core::AnalysisState& s = core::state();
        return get(s.ptr_Expenditure, s.columnsE, s.rows);
    }

  private:
    static void put(core::Matrix& matrix, long columns, const Rows& values) {
        for (const auto& row : values)
            ASSERT_EQ(row.size(), static_cast<std::size_t>(columns));
        kavrel::testing::putRows(matrix, columns, values);
    }
    static Rows get(const core::Matrix& matrix, long columns, long rows) {
        return kavrel::testing::rowsOf(matrix, columns, rows);
    }
};

}  // namespace kavrel::tools::testing
