// The analysis state: everything that describes the loaded data set and the results of
// the last test run, with its initial values, and what the program keeps from one
// command to the next. The program's functions reach it through the one instance
// returned by state(); nothing else of the program is global.
//
// Counts that the data can make large (violations, pair list entries, iterations) are
// wide; rows, columnsP and columnsQ are the 16-bit numbers the description fields give.
// Text buffers grow as needed.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/bit_relation.h"
#include "core/block.h"
#include "core/entry_list.h"
#include "core/outcome.h"
#include "core/text_file.h"
#include "platform/window.h"

namespace kavrel::core {

// A matrix that follows from the expenditures: not made yet (zeros), made from the
// expenditures as they are now, or kept in its own block.
enum class Derived { NotMade, FromExpenditures, Kept };

// Which expenditures a result was computed from: the block and its version. While the
// state's mark is the one kept with a result, the result holds for its matrix.
struct ExpenditureMark {
    const double* block = nullptr;
    std::uint64_t version = 0;
    bool operator==(const ExpenditureMark&) const = default;
};

// How Open takes a file whose name is a table's (data::tableFormatOfName: .csv, .tsv, .dta,
// .sav): its columns chosen in the dialog "Columns", or described in "Info" as every other
// file is. The front end chooses (shell::setTableOpen).
enum class TableOpen { Describe, ChooseColumns };

// The matrix viewer's values while one is open (reports/matrix_viewer.h). The list's
// sideways scrolling only grows while the dialog is open: the raw view starts from the
// list's extent, the matrix views go on from wLBWidth, and a newly opened viewer starts from
// its new list's extent (0).
struct MatrixViewerState {
    platform::Control* hMatList = nullptr;  // list 1001 of the open viewer; nullptr when none
    std::int64_t dwStringExt = 0;           // width in pixels of the line measured last
    std::int64_t wLBWidth = 0;              // the widest line shown so far, in pixels
    Outcome outputs;  // the first OUTPUT of the last viewer that did not write its file
};

struct AnalysisState {
    // Description of the data file (the data description dialog fills it).
    std::string szFile;  // non-empty exactly while a data file is loaded
    std::int16_t rows = 0;
    std::int16_t columnsP = 0;
    std::int16_t columnsQ = 0;
    std::int16_t LinesSkip = 8;  // 8: not chosen yet; survives ResetVars
    std::int16_t Method = 3;     // 3: not chosen yet; survives ResetVars
    std::string szrowsBuff;
    std::string szcolumnsPBuff;
    std::string szcolumnsQBuff;

    // Derived dimensions and counters.
    long columnsT = 0;  // columnsP + columnsQ + 1
    long columnsE = 0;  // rows
    long columnse = 1;  // always 1
    double NumObs = 0;
    std::string NumObsBuff;
    std::int64_t vio = 0;  // GARP pairs recorded in ptr_i / ptr_j
    double numViolationsG = 0;
    double numViolationsWIJ = 0;
    std::int64_t iter = 0;
    double TsurVar = 0;
    std::int16_t Convert = 0;

    // Result texts of the last test run; the three entry lists end each entry with "\n".
    EntryList WarpVioIJBuff;
    EntryList WarpVioJIBuff;
    EntryList GarpVioBuff;
    std::string WarpNum;
    std::string GarpNum;
    std::string AboveDiagonal;
    std::string BelowDiagonal;
    std::string rhoBuff;
    std::string sigma1Buff;
    std::string sigma5Buff;
    std::string chisquare1Buff;
    std::string chisquare5Buff;
    std::string TsurVarBuff;

    // The fourteen blocks, in the order they are obtained and released. The GARPe and the
    // WARP ratio matrices are made from the expenditures when they are read (see
    // core/derived_matrices.h); their blocks hold them only once they had to be kept.
    Matrix ptr_TotalData;     // rows x columnsT: label, prices, quantities
    Matrix ptr_Price;         // rows x columnsP
    Matrix ptr_Quantity;      // rows x columnsQ
    Matrix ptr_Expenditure;   // rows x columnsE: cost of bundle j at prices i
    Matrix ptr_ExpenditureE;  // the same, diagonal scaled by efficiency: empty unless kept
    Matrix ptr_WARP;          // WARP ratios: empty unless kept
    BitRelation ptr_M;        // rows x rows: GARP relation and its closure
    // ptr_M holds the direct relation, and its closure over every row is owed: the GARP
    // test needs no closure, so it is made when a view first shows it.
    bool garpClosureOwed = false;
    Matrix ptr_Me;              // relation of the efficiency-adjusted data: kept as bits, empty
    Matrix ptr_e;               // rows x columnse: efficiency of each observation
    Matrix ptr_Ge;              // violation markers of an efficiency pass: not kept, empty
    Matrix ptr_chisquare1;      // 37 critical values at 1%
    Matrix ptr_chisquare5;      // 37 critical values at 5%
    Block<std::int64_t> ptr_i;  // rows x columnse: first observation of each GARP pair
    Block<std::int64_t> ptr_j;  // rows x columnse: second observation of each GARP pair

    // Counts the changes of the expenditure matrix (its filling, a transformation, a new
    // block), so that what was computed from it can tell whether it still holds.
    std::uint64_t expenditureVersion = 0;
    // Where the WARP ratio matrix and the GARPe matrix come from.
    Derived ratios = Derived::NotMade;
    Derived adjusted = Derived::NotMade;

    // The data file while ReadData runs; empty otherwise.
    std::unique_ptr<LineReader> fp;

    // What the last GARP test found with chains through every observation, and the
    // expenditures it found it of (none when its chains ran through fewer): the first
    // GARPe pass's answer while they hold.
    std::optional<ExpenditureMark> garpOverAll;
    bool garpViolated = false;
    // The values behind the last run's texts, each kept by the subsystem that makes them,
    // of a type only it knows (std::any checks it): the tests' values with the
    // expenditures they came from (reports/test_run.h), the last measures likewise
    // (engine/measures_run.h). Empty until a run made them.
    std::any lastTests;
    std::any lastMeasures;

    MatrixViewerState viewer;

    // Chosen by the front end or the person for the rest of the program's run; the state's
    // other members do not touch them (ResetVars leaves them).
    // How Open takes a table's file; a table format's name ("csv", "tsv", "dta", "sav":
    // data::tableFormatNamed) takes every file Open takes as a table of that format, its
    // columns chosen in "Columns", whatever its name (kavrel-batch --format).
    TableOpen tables = TableOpen::Describe;
    std::string tableFormat;
    // The program directory the front end names (kavrel-batch --out); empty: the default
    // (core/program_directory.h).
    std::filesystem::path chosenDirectory;
    // The search limits last typed into the dialog "Measures" (solver nodes and seconds),
    // which it opens with; 0 until the person types them (then its defaults).
    std::int64_t measureNodes = 0;
    std::int64_t measureSeconds = 0;
};
inline ExpenditureMark expenditureMark(const AnalysisState& s) {
    return {s.ptr_Expenditure.data(), s.expenditureVersion};
}

// The program-wide analysis state.
AnalysisState& state();

// How far the loops that count observations to NumObs go: observations 1, 2, ... while
// the number is at most NumObs, never past the rows the blocks hold.
inline std::ptrdiff_t observedRows(const AnalysisState& s) {
    if (!(s.NumObs >= 1) || s.rows < 1)
        return 0;
    return s.NumObs >= s.rows ? s.rows : static_cast<std::ptrdiff_t>(s.NumObs);
}

// The number of values in each of the two chi-square vectors.
inline constexpr std::size_t kChiSquareEntries = 37;

// Sets columnsT and columnsE and obtains the fourteen blocks, zeroed, with no test run. When they
// would not fit in the memory the system has free, nothing is obtained; when any block cannot be
// had, all are released. Either way the main window is sent UM_NOMEMORY and the answer is
// false.
bool allocateMatrices();
// Bytes the fourteen blocks of the current description take as they are obtained.
std::uint64_t matrixBytesNeeded();
// True when the system has `bytes` of memory free to give; a system that cannot tell its
// free memory promises none.
bool fitsInFreeMemory(std::uint64_t bytes);
// Resets the description, the counters and the result texts; LinesSkip, Method, iter,
// Convert and the blocks are left alone.
void ResetVars();
// Releases the fourteen blocks; harmless when they are already released.
void deleteMatrices();

}  // namespace kavrel::core
