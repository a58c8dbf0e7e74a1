#include "reports/test_run.h"

#include <algorithm>
#include <any>
#include <cinttypes>
#include <optional>
#include <string>
#include <vector>

#include "analysis/closure.h"
#include "analysis/tsur.h"
#include "core/analysis_state.h"
#include "core/derived_matrices.h"
#include "core/number_text.h"
#include "core/shell_values.h"
#include "engine/show.h"
#include "engine/test_run.h"
#include "platform/entry_store.h"
#include "platform/services.h"
#include "reports/entry_texts.h"
#include "resources/main_window.h"

namespace kavrel::reports {
namespace {

namespace ids = resources::mainwin;
using analysis::ObservationPair;

// A field or list of the main window's result panel.
platform::Control& panel(int id) {
    return core::hwnd->item(id);
}

// The labels of the observations (column 1 of the total data) in their 4-digit form,
// made once per test: labels[k - 1] names observation k.
std::vector<std::string> labelTexts(const core::AnalysisState& s) {
    std::vector<std::string> labels(static_cast<std::size_t>(std::max<long>(s.rows, 0)));
    for (std::size_t k = 0; k < labels.size(); ++k)
        labels[k] = core::digitForm(
            core::element(s.ptr_TotalData, s.columnsT, static_cast<std::ptrdiff_t>(k + 1), 1), 4);
    return labels;
}

const std::string& label(const std::vector<std::string>& labels, std::ptrdiff_t observation) {
    return labels[static_cast<std::size_t>(observation - 1)];
}

// Where the entries of one result list go: the panel's list and the entry list of the
// results, entry for entry, sharing the characters.
class EntryTarget {
  public:
    EntryTarget(platform::Control& list, core::EntryList& entryList)
        : list_(list), entryList_(entryList) {}

    void take(platform::EntryStore& texts) {
        const platform::EntryStore::Lines lines = texts.lines();
        entryList_.append({lines.chars, lines.noneEmpty});
        list_.addStrings(std::move(texts));
    }

  private:
    platform::Control& list_;
    core::EntryList& entryList_;
};

// Results a part of the texts holds: enough to outweigh handing it to a worker thread.
constexpr std::size_t kEntriesPerPart = 1 << 12;

// The two texts of a violating pair, "%s(P) - %s(Q): %s" and "%s(Q) - %s(P): %s" with the
// labels and the 4-digit ratios, go to the lists and the entry lists together, so that
// line k of each belongs to the k-th pair.
void writeWarpPairs(core::AnalysisState& s, const std::vector<ObservationPair>& pairs) {
    const std::vector<std::string> labels = labelTexts(s);
    auto ratio = [&s](std::ptrdiff_t i, std::ptrdiff_t j) {
        return core::warpRatio(core::element(s.ptr_Expenditure, s.columnsE, i, j),
                               core::element(s.ptr_Expenditure, s.columnsE, i, i));
    };
    auto make = [&](std::size_t k, auto& texts) {
        const ObservationPair& pair = pairs[k];
        const std::string& li = label(labels, pair.i);
        const std::string& lj = label(labels, pair.j);
        texts[0].append(li).append("(P) - ").append(lj).append("(Q): ");
        core::appendDigitForm(texts[0], ratio(pair.i, pair.j), 4);
        texts[1].append(lj).append("(Q) - ").append(li).append("(P): ");
        core::appendDigitForm(texts[1], ratio(pair.j, pair.i), 4);
    };
    EntryTarget ij(panel(ids::kWarpPairsIJ), s.WarpVioIJBuff);
    EntryTarget ji(panel(ids::kWarpPairsJI), s.WarpVioJIBuff);
    makeEntries<2>(pairs.size(), kEntriesPerPart, make, [&](auto& texts) {
        ij.take(texts[0]);
        ji.take(texts[1]);
    });
}

// Observation j (P) is strictly directly revealed preferred to i (Q), which the closure
// says is revealed preferred to j; the cost is bundle i at j's prices. The pair list has
// room for `rows` pairs; later violations are counted, not recorded.
// The entry is "%s(P) and %s(Q): %.4f", put together piece by piece.
void writeGarpViolations(core::AnalysisState& s, const std::vector<ObservationPair>& violations) {
    const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(s.rows - s.vio, 0));
    for (std::size_t k = 0; k < std::min(room, violations.size()); ++k) {
        s.ptr_i[static_cast<std::size_t>(s.vio) + k] = violations[k].i;
        s.ptr_j[static_cast<std::size_t>(s.vio) + k] = violations[k].j;
    }
    s.vio += static_cast<std::int64_t>(violations.size());
    // Whole numbers below 2^53: adding them at once gives what adding 1 for each gives.
    s.numViolationsG += static_cast<double>(violations.size());
    const std::vector<std::string> labels = labelTexts(s);
    auto make = [&](std::size_t k, auto& texts) {
        const ObservationPair& pair = violations[k];
        texts[0].append(label(labels, pair.j)).append("(P) and ");
        texts[0].append(label(labels, pair.i)).append("(Q): ");
        core::appendFixed(texts[0], core::element(s.ptr_Expenditure, s.columnsE, pair.j, pair.i), 0,
                          4);
    };
    EntryTarget list(panel(ids::kGarpList), s.GarpVioBuff);
    makeEntries<1>(violations.size(), kEntriesPerPart, make,
                   [&](auto& texts) { list.take(texts[0]); });
}

// The first GARPe pass's answer, when the last GARP test found it on these expenditures.
std::optional<bool> unadjustedViolates(const core::AnalysisState& s) {
    return s.garpOverAll == core::expenditureMark(s) ? std::optional<bool>(s.garpViolated)
                                                     : std::nullopt;
}

// The recorded GARP pairs, as the Tsur test reads them.
std::vector<ObservationPair> recordedPairs(const core::AnalysisState& s) {
    std::vector<ObservationPair> pairs;
    const std::int64_t recorded = std::min<std::int64_t>(s.rows, s.vio);
    for (std::int64_t k = 0; k < recorded; ++k)
        pairs.push_back({static_cast<std::int32_t>(s.ptr_i[static_cast<std::size_t>(k)]),
                         static_cast<std::int32_t>(s.ptr_j[static_cast<std::size_t>(k)])});
    return pairs;
}

void writeTestValues(core::AnalysisState& s, const analysis::TsurValues& v) {
    using namespace engine::shown;
    s.rhoBuff = engine::textOf(kRho, v.rho);
    panel(ids::kRho).setText(s.rhoBuff);
    panel(ids::kObservations).setText(s.NumObsBuff);
    s.chisquare1Buff = engine::textOf(kChiSquare1, v.chiSquare1);
    panel(ids::kChiSquare1).setText(s.chisquare1Buff);
    s.chisquare5Buff = engine::textOf(kChiSquare5, v.chiSquare5);
    panel(ids::kChiSquare5).setText(s.chisquare5Buff);
    s.sigma1Buff = engine::textOf(kSigma1, v.sigma1);
    panel(ids::kSigma1).setText(s.sigma1Buff);
    s.sigma5Buff = engine::textOf(kSigma5, v.sigma5);
    panel(ids::kSigma5).setText(s.sigma5Buff);
}

// The tests' inputs in the analysis state: its expenditure matrix over the described
// rows, the closure over the rows the file held, the GARP closure and the efficiencies.
engine::TestInputs inputsOf(core::AnalysisState& s) {
    return {s.ptr_Expenditure, s.columnsE, s.rows, core::observedRows(s),
            s.NumObs,          s.ptr_M,    s.ptr_e};
}

// The values of the last run of the whole sequence, for the front ends that show them
// as numbers as well as texts, and the expenditures they came from: the state's
// lastTests.
struct LastRun {
    engine::TestValues values;
    std::optional<core::ExpenditureMark> over;  // none until all its texts are written
};

const LastRun* lastRun(const core::AnalysisState& s) {
    return std::any_cast<LastRun>(&s.lastTests);
}

// The writers of each test's values, in the order the tests run.

void writeWarp(core::AnalysisState& s, const engine::WarpValues& warp) {
    s.ratios = core::Derived::FromExpenditures;
    s.WarpNum.clear();
    panel(ids::kWarpPairsIJ).resetContent();
    // Whole numbers below 2^53: adding them at once gives what adding 1 for each gives.
    s.numViolationsWIJ += static_cast<double>(warp.pairs.size());
    writeWarpPairs(s, warp.pairs);
    s.WarpNum = engine::textOf(engine::shown::kWarpViolations, s.numViolationsWIJ);
    panel(ids::kWarpViolations).setText(s.WarpNum);
}

void writeDiagonal(core::AnalysisState& s, const analysis::DiagonalCounts& counts) {
    s.AboveDiagonal = engine::ofTotal(counts.above, counts.total);
    s.BelowDiagonal = engine::ofTotal(counts.below, counts.total);
    panel(ids::kAboveDiagonal).setText(s.AboveDiagonal);
    panel(ids::kBelowDiagonal).setText(s.BelowDiagonal);
}

void startGarp(core::AnalysisState& s) {
    s.vio = 0;
    s.GarpNum.clear();
    panel(ids::kGarpList).resetContent();
}

void writeGarp(core::AnalysisState& s, const engine::GarpValues& garp) {
    // Chains ran through every observation only when NumObs counts them all.
    s.garpOverAll = garp.closedOverAll ? std::optional(core::expenditureMark(s)) : std::nullopt;
    s.garpViolated = !garp.violations.empty();
    s.garpClosureOwed = garp.closedOverAll;
    writeGarpViolations(s, garp.violations);
    s.GarpNum = engine::textOf(engine::shown::kGarpViolations, s.numViolationsG);
    panel(ids::kGarpViolations).setText(s.GarpNum);
}

void startTsur(core::AnalysisState& s) {
    s.iter = 0;
    s.rhoBuff.clear();
    s.sigma1Buff.clear();
    s.sigma5Buff.clear();
    FillChisquare();
}

void writeVariance(core::AnalysisState& s, const analysis::LogVariance& variance) {
    s.TsurVar = variance.value;
    s.TsurVarBuff = engine::textOf(engine::shown::kCompareWith, engine::varianceOf(variance));
    panel(ids::kCompareWith).setText(s.TsurVarBuff);
}

void writeTsur(core::AnalysisState& s, const analysis::TsurValues& values,
               const analysis::LogVariance& variance) {
    s.adjusted = core::Derived::FromExpenditures;
    s.iter = values.iterations;
    writeTestValues(s, values);
    if (values.beyondTable)
        platform::messageBox(core::hwnd, analysis::kChiSquareLimitText,
                             analysis::kChiSquareLimitCaption, platform::Icon::Information);
    writeVariance(s, variance);
}

}  // namespace

void StartRun() {
    core::AnalysisState& s = core::state();
    for (int id : {ids::kWarpPairsIJ, ids::kWarpPairsJI, ids::kGarpList})
        panel(id).resetContent();
    s.WarpVioIJBuff.clear();
    s.WarpVioJIBuff.clear();
    s.GarpVioBuff.clear();
    s.numViolationsG = 0;
    s.numViolationsWIJ = 0;
}

int RunTests() {
    PrepareTests();
    WriteTests(engine::runTests(inputsOf(core::state())));
    return 1;
}

void PrepareTests() {
    core::AnalysisState& s = core::state();
    startGarp(s);
    startTsur(s);
}

std::optional<engine::TestValues> ComputeTests(const engine::TestSteps& next) {
    return engine::runTests(inputsOf(core::state()), next);
}

void WriteTests(engine::TestValues values) {
    core::AnalysisState& s = core::state();
    // The texts are written from the kept values, which belong to these expenditures once
    // all are written.
    s.lastTests = LastRun{std::move(values), std::nullopt};
    LastRun& run = *std::any_cast<LastRun>(&s.lastTests);
    writeWarp(s, run.values.warp);
    writeDiagonal(s, run.values.warp.diagonal);
    writeGarp(s, run.values.garp);
    writeTsur(s, run.values.tsur, run.values.variance);
    run.over = core::expenditureMark(s);
}

void DiscardTests() {
    // ptr_M and the efficiencies hold part of a run: nothing may be taken from them.
    core::AnalysisState& s = core::state();
    s.garpOverAll.reset();
    s.garpViolated = false;
    s.garpClosureOwed = false;
    s.lastTests.reset();
}

const engine::TestValues& LastTestValues() {
    static const engine::TestValues none;
    const LastRun* run = lastRun(core::state());
    return run ? run->values : none;
}

bool LastRunHolds() {
    const core::AnalysisState& s = core::state();
    const LastRun* run = lastRun(s);
    return !s.szFile.empty() && run && run->over == core::expenditureMark(s);
}

int WarpViolations() {
    core::AnalysisState& s = core::state();
    writeWarp(s, {analysis::warpPairs(s.ptr_Expenditure, s.columnsE, s.rows), {}});
    return 1;
}

int ComputeWARP() {
    core::AnalysisState& s = core::state();
    const engine::WarpValues warp =
        engine::warpTest(s.ptr_Expenditure, s.columnsE, s.rows, s.NumObs);
    writeWarp(s, warp);
    writeDiagonal(s, warp.diagonal);
    return 1;
}

int TransitiveClosure() {
    core::AnalysisState& s = core::state();
    // The loops count to NumObs.
    analysis::closeBits(s.ptr_M, static_cast<std::size_t>(core::observedRows(s)));
    s.garpClosureOwed = false;
    return 1;
}

void CloseOwedGarpRelation() {
    // Owed only when the chains ran through every row, which NumObs then counts.
    if (core::state().garpClosureOwed)
        TransitiveClosure();
}

int ComputeGARP() {
    core::AnalysisState& s = core::state();
    startGarp(s);
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(s.rows, 0));
    writeGarp(s, engine::garpTest(inputsOf(s), room));
    return 1;
}

void FillChisquare() {
    core::AnalysisState& s = core::state();
    analysis::fillChiSquare(s.ptr_chisquare1, s.ptr_chisquare5);
}

int TsurTransitiveClosure() {
    // The iteration closes the adjusted relation as bits itself (analysis::tsurTest), and
    // ptr_Me never holds it: there is nothing left to close here.
    return 1;
}

int TsurLogVariance() {
    core::AnalysisState& s = core::state();
    writeVariance(s, engine::logVariance(inputsOf(s)));
    return 1;
}

int ComputeTSUR() {
    core::AnalysisState& s = core::state();
    startTsur(s);
    const engine::TestInputs in = inputsOf(s);
    const analysis::TsurValues values =
        engine::tsurTest(in, recordedPairs(s), unadjustedViolates(s));
    writeTsur(s, values, engine::logVariance(in));
    return 1;
}

}  // namespace kavrel::reports
