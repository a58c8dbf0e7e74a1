// The reader as a whole: the two placement methods, the expenditure matrix, the count of
// observations and the two failures.
#include "data/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "core/shell_values.h"
#include "tests/data/data_fixture.h"

namespace kavrel::data::testing {
namespace {

using core::state;

TEST_F(ReaderTest, Method1WorkedExample) {
    read(kWorkedExample, 1, 1, 3, 2);
    const core::AnalysisState& s = state();
    EXPECT_EQ(totalData(), kExampleTotalData);
    EXPECT_EQ(rowsOf(s.ptr_Price, 2, 3), (Rows{{10, 20}, {11, 21}, {12, 22}}));
    EXPECT_EQ(rowsOf(s.ptr_Quantity, 2, 3), (Rows{{3, 4}, {5, 6}, {7, 8}}));
    EXPECT_EQ(core::element(s.ptr_Expenditure, s.columnsE, 1, 2), 170);
    EXPECT_EQ(core::element(s.ptr_Expenditure, s.columnsE, 2, 1), 117);
    EXPECT_EQ(core::element(s.ptr_Expenditure, s.columnsE, 3, 3), 260);
    EXPECT_EQ(expenditure(), kExampleExpenditure);
    EXPECT_EQ(s.NumObs, 3);
    EXPECT_EQ(s.NumObsBuff, "3");
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(mainMessages().empty());
}

TEST_F(ReaderTest, Method2ReadsPricesThenQuantitiesAndKeepsThePriceLabels) {
    read("1 10 20\n2 11 21\n3 12 22\nQuantities follow\n7 3 4\n8 5 6\n9 7 8\n", 0, 2, 3, 2);
    EXPECT_EQ(totalData(), kExampleTotalData);
    EXPECT_EQ(expenditure(), kExampleExpenditure);
    EXPECT_EQ(state().NumObs, 3);  // price lines only
    EXPECT_EQ(state().NumObsBuff, "3");
}

TEST_F(ReaderTest, Method2QuantityLinesFillAtMostTheQuantityColumns) {
    // A price line of two groups keeps its last; the quantity line of three quantities
    // loses the third, a short one leaves its second quantity 0, and the file ends before
    // the last quantity line.
    read("1 10 20 4 40 50\n2 11 21\n3 12 22\n\n1 3 4 99\n2 5\n", 0, 2, 3, 2);
    EXPECT_EQ(totalData(), (Rows{{4, 40, 50, 3, 4}, {2, 11, 21, 5, 0}, {3, 12, 22, 0, 0}}));
    EXPECT_EQ(state().NumObs, 3);
}

TEST_F(ReaderTest, AFileWithFewerLinesThanRowsCountsEveryRowAndLeavesZeros) {
    read(kWorkedExample, 1, 1, 5, 2);
    const core::AnalysisState& s = state();
    Rows expected = kExampleTotalData;
    expected.push_back({0, 0, 0, 0, 0});
    expected.push_back({0, 0, 0, 0, 0});
    EXPECT_EQ(totalData(), expected);
    EXPECT_EQ(expenditure(), (Rows{{110, 170, 230, 0, 0},
                                   {117, 181, 245, 0, 0},
                                   {124, 192, 260, 0, 0},
                                   {0, 0, 0, 0, 0},
                                   {0, 0, 0, 0, 0}}));
    EXPECT_EQ(s.NumObs, 5);
    EXPECT_EQ(s.NumObsBuff, "5");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ReaderTest, SkippedLinesAreReadWhateverTheyHold) {
    // Seven header lines, some of them data-like, one empty.
    read("a\n1 2 3 4 5\n\nc,d\n9 9 9 9 9\nf\ng\n1 10 20 3 4\n2 11 21 5 6\n3 12 22 7 8\n", 7, 1, 3,
         2);
    EXPECT_EQ(totalData(), kExampleTotalData);
}

TEST_F(ReaderTest, FillExpenditureRecomputesFromTheTotalData) {
    read(kWorkedExample, 1, 1, 3, 2);
    core::AnalysisState& s = state();
    core::element(s.ptr_TotalData, s.columnsT, 1, 2) = 1;  // the first price of observation 1
    FillExpenditure();
    EXPECT_EQ(core::element(s.ptr_Price, 2, 1, 1), 1);
    EXPECT_EQ(expenditure(), (Rows{{83, 125, 167}, {117, 181, 245}, {124, 192, 260}}));
}

// Values whose sums depend on the order of their terms, in a file of many observations.
struct LargeData {
    long rows;
    long goods;
    std::vector<double> prices;      // rows x goods
    std::vector<double> quantities;  // rows x goods
};

LargeData largeData(long rows, long goods) {
    LargeData data{rows, goods, {}, {}};
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        double mantissa = static_cast<double>(seed >> 40) / 997.0;
        return mantissa * std::pow(10.0, static_cast<int>((seed >> 20) % 9) - 4);
    };
    for (long i = 0; i < rows * goods; ++i)
        data.prices.push_back(next());
    for (long i = 0; i < rows * goods; ++i)
        data.quantities.push_back(next());
    return data;
}

std::string method1Text(const LargeData& data) {
    std::string text = "obs prices quantities\n";
    for (long i = 0; i < data.rows; ++i) {
        text += core::format("%ld", i + 1);
        for (long k = 0; k < data.goods; ++k)
            text += core::format(" %.17g", data.prices[i * data.goods + k]);
        for (long k = 0; k < data.goods; ++k)
            text += core::format("\t%.17g", data.quantities[i * data.goods + k]);
        text += "\r\n";
    }
    return text;
}

TEST_F(ReaderTest, ManyObservationsGiveTheExpendituresOfAPlainTripleLoop) {
    const LargeData data = largeData(1234, 4);
    read(method1Text(data), 1, 1, static_cast<int>(data.rows), static_cast<int>(data.goods));
    const core::AnalysisState& s = state();
    ASSERT_EQ(s.NumObs, 1234);
    EXPECT_EQ(s.NumObsBuff, "1234");

    long mismatches = 0;
    for (long i = 1; i <= data.rows; ++i) {
        for (long k = 1; k <= data.goods; ++k) {
            double p = data.prices[(i - 1) * data.goods + (k - 1)];
            double q = data.quantities[(i - 1) * data.goods + (k - 1)];
            mismatches += core::element(s.ptr_Price, data.goods, i, k) != p;
            mismatches += core::element(s.ptr_Quantity, data.goods, i, k) != q;
        }
    }
    for (long i = 1; i <= data.rows; ++i) {
        for (long j = 1; j <= data.rows; ++j) {
            double sum = 0;
            for (long k = 0; k < data.goods; ++k) {
                double product = data.prices[(i - 1) * data.goods + k] *
                                 data.quantities[(j - 1) * data.goods + k];
                sum = sum + product;
            }
            mismatches += core::element(s.ptr_Expenditure, s.columnsE, i, j) != sum;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ReaderTest, AFileThatCannotBeOpenedStopsTheProgram) {
    const std::string missing = (dir / "missing.txt").string();
    const std::string directory = dir.string();
    for (const std::string& path : {missing, directory}) {
        SCOPED_TRACE(path);
        ui.clearRecords();
        mainMessages().clear();
        core::AnalysisState& s = state();
        s.szFile = path;
        s.LinesSkip = 1;
        s.Method = 1;
        s.rows = 3;
        s.columnsP = s.columnsQ = 2;
        EXPECT_EQ(ReadData(*dialog), 1);
        ASSERT_EQ(ui.boxes().size(), 1u);
        const auto& box = ui.boxes()[0];
        EXPECT_EQ(box.text, kReadErrorText);
        EXPECT_EQ(box.caption, kReadErrorCaption);
        EXPECT_EQ(box.icon, platform::Icon::Stop);
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Info");
        EXPECT_EQ(mainMessages(), std::vector<unsigned>{platform::msg::kDestroy});
        EXPECT_FALSE(s.ptr_TotalData);
        EXPECT_EQ(s.NumObs, 0);
    }
}

TEST_F(ReaderTest, ADescriptionThatDoesNotFitInMemoryReadsNothing) {
    ui.setFreeMemory(64);
    read(kWorkedExample, 1, 1, 3, 2);
    const core::AnalysisState& s = state();
    EXPECT_EQ(mainMessages(), std::vector<unsigned>{core::UM_NOMEMORY});
    EXPECT_TRUE(ui.boxes().empty());  // the main window reports it
    EXPECT_FALSE(s.ptr_TotalData);
    EXPECT_FALSE(s.ptr_Expenditure);
    EXPECT_EQ(s.NumObs, 0);
    EXPECT_EQ(s.NumObsBuff, "");
}

}  // namespace
}  // namespace kavrel::data::testing
