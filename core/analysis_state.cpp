#include "core/analysis_state.h"

#include "core/shell_values.h"
#include "platform/services.h"

namespace kavrel::core {

AnalysisState& state() {
    static AnalysisState instance;
    return instance;
}

namespace {

struct BlockSizes {
    std::uint64_t totalData, price, quantity, square, efficiency;
};

// Value counts of the blocks for a description; negative counts obtain nothing.
BlockSizes blockSizes(const AnalysisState& s) {
    auto count = [](long a, long b) {
        return a > 0 && b > 0 ? static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b) : 0;
    };
    long columnsT = static_cast<long>(s.columnsP) + s.columnsQ + 1;
    return BlockSizes{count(s.rows, columnsT), count(s.rows, s.columnsP), count(s.rows, s.columnsQ),
                      count(s.rows, s.rows), count(s.rows, s.columnse)};
}

}  // namespace

std::uint64_t matrixBytesNeeded() {
    BlockSizes n = blockSizes(state());
    // The five blocks that keep nothing are one value each; the relation is a bit a cell.
    std::uint64_t doubles =
        n.totalData + n.price + n.quantity + n.square + n.efficiency + 2 * kChiSquareEntries + 4;
    const std::uint64_t rows = n.efficiency;
    const std::uint64_t relationBytes = rows * BitRelation::wordsFor(rows) * sizeof(std::uint64_t);
    return doubles * sizeof(double) + relationBytes + 2 * n.efficiency * sizeof(std::int64_t);
}

bool fitsInFreeMemory(std::uint64_t bytes) {
    std::uint64_t available = platform::freeMemoryBytes();
    return available != 0 && bytes <= available;
}

bool allocateMatrices() {
    AnalysisState& s = state();
    s.columnsT = static_cast<long>(s.columnsP) + s.columnsQ + 1;
    s.columnsE = s.rows;

    // Obtaining more than the system has free would only end in the system stopping the
    // program while the blocks are filled: refuse before anything is touched.
    bool fits = fitsInFreeMemory(matrixBytesNeeded());

    bool obtained = false;
    if (fits) {
        BlockSizes n = blockSizes(s);
        obtained = s.ptr_TotalData.obtain(n.totalData);
        obtained = s.ptr_Price.obtain(n.price) && obtained;
        obtained = s.ptr_Quantity.obtain(n.quantity) && obtained;
        obtained = s.ptr_Expenditure.obtain(n.square) && obtained;
        obtained = s.ptr_ExpenditureE.obtain(0) && obtained;
        obtained = s.ptr_WARP.obtain(0) && obtained;
        obtained = s.ptr_M.obtain(static_cast<std::size_t>(n.efficiency)) && obtained;
        s.garpClosureOwed = false;
        // The relation of the efficiency-adjusted data and the markers of its violations
        // live as bits while the iteration runs; no view shows them, so their blocks keep
        // nothing.
        obtained = s.ptr_Me.obtain(0) && obtained;
        obtained = s.ptr_e.obtain(n.efficiency) && obtained;
        obtained = s.ptr_Ge.obtain(0) && obtained;
        obtained = s.ptr_chisquare1.obtain(kChiSquareEntries) && obtained;
        obtained = s.ptr_chisquare5.obtain(kChiSquareEntries) && obtained;
        obtained = s.ptr_i.obtain(n.efficiency) && obtained;
        obtained = s.ptr_j.obtain(n.efficiency) && obtained;
    }
    s.ratios = s.adjusted = Derived::NotMade;
    s.expenditureVersion += 1;
    if (obtained)
        return true;
    deleteMatrices();
    if (hwnd)
        hwnd->send(UM_NOMEMORY);
    return false;
}

void ResetVars() {
    AnalysisState& s = state();
    s.columnsP = 0;
    s.columnsQ = 0;
    s.NumObs = 0;
    s.columnsE = 0;
    s.rows = 0;
    s.columnsT = 0;
    s.vio = 0;
    s.numViolationsG = 0;
    s.columnse = 1;
    s.TsurVar = 0;
    s.numViolationsWIJ = 0;
    for (std::string* text :
         {&s.szFile, &s.WarpNum, &s.GarpNum, &s.rhoBuff, &s.sigma1Buff, &s.sigma5Buff,
          &s.AboveDiagonal, &s.BelowDiagonal, &s.TsurVarBuff, &s.chisquare1Buff, &s.chisquare5Buff,
          &s.szrowsBuff, &s.szcolumnsPBuff, &s.szcolumnsQBuff, &s.NumObsBuff})
        text->clear();
    for (EntryList* list : {&s.WarpVioIJBuff, &s.WarpVioJIBuff, &s.GarpVioBuff})
        list->clear();
}

void deleteMatrices() {
    AnalysisState& s = state();
    s.ptr_TotalData.release();
    s.ptr_Price.release();
    s.ptr_Quantity.release();
    s.ptr_Expenditure.release();
    s.ptr_ExpenditureE.release();
    s.ptr_WARP.release();
    s.ptr_M.release();
    s.garpClosureOwed = false;
    s.ptr_Me.release();
    s.ptr_e.release();
    s.ptr_Ge.release();
    s.ptr_chisquare1.release();
    s.ptr_chisquare5.release();
    s.ptr_i.release();
    s.ptr_j.release();
    s.ratios = s.adjusted = Derived::NotMade;
}

}  // namespace kavrel::core
