/*
 * Checks the state that one analysis works on: how a matrix is addressed, how a block's storage is
 * obtained and released, which fields a reset clears, and how the blocks are sized. The allocation
 * tests first set rows, columnsP and columnsQ in the shared state(), because allocateMatrices and
 * matrixBytesNeeded both work from those fields. A change of dimensions is preceded by
 * deleteMatrices. The free memory is set through the fixture's ui, and a refused allocation shows
 * in mainMessages.
 */
#include "core/analysis_state.h"

#include <gtest/gtest.h>

#include "core/shell_values.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::core {
namespace {

using testing::HeadlessTest;

TEST(Element, AddressesRowByRow) {
    Matrix m;
    ASSERT_TRUE(m.obtain(15));
    for (std::size_t i = 0; i < 15; ++i)
        m[i] = static_cast<double>(i + 1);
    // Rows and columns count from 1 and the second argument is the row width, so the index is (row
    // - 1) * width + (column - 1). Row 3, column 5 of width 5 is index 14, which holds 15.
    EXPECT_EQ(element(m, 5, 1, 1), 1);
    EXPECT_EQ(element(m, 5, 2, 1), 6);
    EXPECT_EQ(element(m, 5, 3, 5), 15);
    // element hands back a reference, so it can be assigned through: row 2, column 3 is index 5 +
    // 2 = 7.
    element(m, 5, 2, 3) = 99;
    EXPECT_EQ(m[7], 99);
}

TEST(Block, ObtainsZeroedAndReleasesHarmlessly) {
    Block<double> b;
    EXPECT_FALSE(b);
    ASSERT_TRUE(b.obtain(0));
    EXPECT_EQ(b.size(), 1u);  // a request for nothing still obtains a block
    // Obtaining again without a release replaces the block held before, and the new one must read
    // as zeros.
    ASSERT_TRUE(b.obtain(4));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(b[i], 0.0);
    b.release();
    EXPECT_FALSE(b);
    // Releasing an empty block must do nothing, since deleteMatrices may run when nothing is held.
    b.release();
    EXPECT_FALSE(b);
}

using AnalysisStateTest = HeadlessTest;

TEST_F(AnalysisStateTest, InitialValues) {
    AnalysisState& s = state();
    EXPECT_TRUE(s.szFile.empty());
    EXPECT_EQ(s.LinesSkip, 8);
    EXPECT_EQ(s.Method, 3);
    EXPECT_EQ(s.columnse, 1);
    EXPECT_EQ(s.NumObs, 0);
    EXPECT_FALSE(s.ptr_TotalData);
    EXPECT_FALSE(s.ptr_j);
}

TEST_F(AnalysisStateTest, ResetKeepsTheChoicesOfSkipAndMethod) {
    AnalysisState& s = state();
    s.LinesSkip = 2;
    s.Method = 1;
    s.iter = 4;
    s.Convert = 2;
    s.szFile = "data.txt";
    s.rows = 5;
    // columnse starts at 1, so 0 is the changed value that a reset has to undo.
    s.columnse = 0;
    s.NumObs = 5;
    s.GarpVioBuff = "x\n";
    s.NumObsBuff = "5";
    // Every counter and derived dimension takes a value it does not start with.
    s.columnsP = s.columnsQ = 3;
    s.columnsT = 7;
    s.columnsE = 5;
    s.vio = 9;
    s.numViolationsG = 4;
    s.numViolationsWIJ = 2;
    s.TsurVar = 0.5;
    // The same list of texts is written out again in the check below; a text field added to the
    // reset belongs in both.
    for (std::string* text :
         {&s.WarpNum, &s.GarpNum, &s.rhoBuff, &s.sigma1Buff, &s.sigma5Buff, &s.AboveDiagonal,
          &s.BelowDiagonal, &s.TsurVarBuff, &s.chisquare1Buff, &s.chisquare5Buff, &s.szrowsBuff,
          &s.szcolumnsPBuff, &s.szcolumnsQBuff})
        *text = "was";
    s.WarpVioIJBuff = "was\n";
    s.WarpVioJIBuff = "was\n";
    ResetVars();
    EXPECT_EQ(s.LinesSkip, 2);
    EXPECT_EQ(s.Method, 1);
    EXPECT_EQ(s.iter, 4);
    EXPECT_EQ(s.Convert, 2);
    EXPECT_TRUE(s.szFile.empty());
    EXPECT_EQ(s.rows, 0);
    EXPECT_EQ(s.columnse, 1);
    EXPECT_EQ(s.NumObs, 0);
    EXPECT_TRUE(s.GarpVioBuff.empty());
    EXPECT_TRUE(s.NumObsBuff.empty());
    // A newly constructed state supplies the expected values, so these checks follow the defaults
    // when they change.
    const AnalysisState initial;
    EXPECT_EQ(s.columnsP, initial.columnsP);
    EXPECT_EQ(s.columnsQ, initial.columnsQ);
    EXPECT_EQ(s.columnsT, initial.columnsT);
    EXPECT_EQ(s.columnsE, initial.columnsE);
    EXPECT_EQ(s.vio, initial.vio);
    EXPECT_EQ(s.numViolationsG, initial.numViolationsG);
    EXPECT_EQ(s.numViolationsWIJ, initial.numViolationsWIJ);
    EXPECT_EQ(s.TsurVar, initial.TsurVar);
    for (const std::string* text :
         {&s.WarpNum, &s.GarpNum, &s.rhoBuff, &s.sigma1Buff, &s.sigma5Buff, &s.AboveDiagonal,
          &s.BelowDiagonal, &s.TsurVarBuff, &s.chisquare1Buff, &s.chisquare5Buff, &s.szrowsBuff,
          &s.szcolumnsPBuff, &s.szcolumnsQBuff})
        EXPECT_TRUE(text->empty()) << *text;
    EXPECT_TRUE(s.WarpVioIJBuff.empty());
    EXPECT_TRUE(s.WarpVioJIBuff.empty());
}

TEST_F(AnalysisStateTest, AllocatesEveryBlockWithItsDimensions) {
    AnalysisState& s = state();
    s.rows = 90;
    s.columnsP = s.columnsQ = 3;
    ASSERT_TRUE(allocateMatrices());
    // Derived by allocateMatrices: 3 prices, 3 quantities and one more column make 7, and columnsE
    // equals the number of rows.
    EXPECT_EQ(s.columnsT, 7);
    EXPECT_EQ(s.columnsE, 90);
    EXPECT_EQ(s.ptr_TotalData.size(), 90u * 7);
    EXPECT_EQ(s.ptr_Price.size(), 270u);
    EXPECT_EQ(s.ptr_Expenditure.size(), 8100u);
    EXPECT_EQ(s.ptr_M.size(), 90u);  // a relation of 90 observations, as bits
    EXPECT_FALSE(s.ptr_M.test(89, 89));
    // Made from the expenditures when read; the adjusted relation lives as bits.
    EXPECT_EQ(s.ptr_ExpenditureE.size(), 1u);
    EXPECT_EQ(s.ptr_WARP.size(), 1u);
    EXPECT_EQ(s.ratios, Derived::NotMade);
    EXPECT_EQ(s.adjusted, Derived::NotMade);
    EXPECT_EQ(s.ptr_Me.size(), 1u);
    EXPECT_EQ(s.ptr_Ge.size(), 1u);
    EXPECT_EQ(s.ptr_e.size(), 90u);
    EXPECT_EQ(s.ptr_chisquare1.size(), 37u);
    EXPECT_EQ(s.ptr_i.size(), 90u);
    EXPECT_TRUE(mainMessages().empty());
    // Larger descriptions than the old block limit are held in full.
    deleteMatrices();
    s.rows = 91;
    ASSERT_TRUE(allocateMatrices());
    EXPECT_EQ(s.ptr_Expenditure.size(), 91u * 91);
    EXPECT_EQ(s.ptr_M.size(), 91u);
}

TEST_F(AnalysisStateTest, ReleasingTwiceIsHarmless) {
    // The first call comes before any allocation, the last one after everything has been released.
    deleteMatrices();
    state().rows = 2;
    state().columnsP = state().columnsQ = 1;
    ASSERT_TRUE(allocateMatrices());
    deleteMatrices();
    EXPECT_FALSE(state().ptr_TotalData);
    deleteMatrices();
    EXPECT_FALSE(state().ptr_Ge);
}

TEST_F(AnalysisStateTest, TooLargeForTheFreeMemoryTakesTheOutOfMemoryPathFirst) {
    AnalysisState& s = state();
    s.rows = 1000;
    s.columnsP = s.columnsQ = 2;
    // matrixBytesNeeded reads the dimensions in the state, so they must be set first. One byte too
    // few is refused before any block is obtained, while exactly the needed amount is enough.
    ui.setFreeMemory(matrixBytesNeeded() - 1);
    EXPECT_FALSE(allocateMatrices());
    EXPECT_FALSE(s.ptr_TotalData);
    EXPECT_FALSE(s.ptr_Expenditure);
    ASSERT_EQ(mainMessages().size(), 1u);
    EXPECT_EQ(mainMessages()[0], UM_NOMEMORY);
    ui.setFreeMemory(matrixBytesNeeded());
    EXPECT_TRUE(allocateMatrices());
    // A system that cannot tell its free memory (0) promises none.
    ui.setFreeMemory(0);
    EXPECT_FALSE(allocateMatrices());
    // The count was 1 after the first refusal, so the successful allocation in between added no
    // message.
    EXPECT_EQ(mainMessages().size(), 2u);
}

TEST_F(AnalysisStateTest, BytesNeededCountsEveryBlock) {
    state().rows = 10;
    state().columnsP = state().columnsQ = 2;
    // total data 10x5, prices and quantities 10x2 each, the expenditures (the GARPe and
    // ratio matrices, the adjusted relation and its markers keep one value each),
    // efficiency, two chi-square vectors, the relation as bits (10 rows of 4 words), two
    // pair lists.
    std::uint64_t doubles = 50 + 20 + 20 + 100 + 4 + 10 + 74;
    // The doubles come to 278, so the total is 2224 + 320 + 160 = 2704 bytes.
    EXPECT_EQ(matrixBytesNeeded(), doubles * 8 + 10 * 4 * 8 + 2 * 10 * 8);
}

}  // namespace
}  // namespace kavrel::core
