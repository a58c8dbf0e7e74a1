/*
 * Gives the result panel tests their data: prepared runs as plain texts, and a way to put a run
 * into the window and the core state as if the analysis had produced it. A test calls beginRun,
 * works the panel, then compares viewOf, which reads the window, with a view that viewAfterBegin
 * builds from the run alone. Window and state must receive the same texts, since Undo refills the
 * lists from the state's entry lists.
 */
#include "tests/reports/panel_run.h"

#include <utility>

#include "core/analysis_state.h"
#include "core/entry_list.h"
#include "reports/result_panel.h"
#include "resources/main_window.h"

namespace kavrel::testing {
namespace {

namespace mw = resources::mainwin;

void show(platform::Window& window, int id, std::string& buffer, const std::string& text) {
    buffer = text;
    window.item(id).setText(text);
}

// Appends to what the list and the buffer already hold, so both must be empty before a run is
// written, as beginRun sees to. The buffer's text is copied, extended and put back once at the
// end.
void writeEntries(platform::Window& window, int id, core::EntryList& buffer,
                  const std::vector<std::string>& entries) {
    std::string text = buffer.text();
    for (const std::string& entry : entries) {
        window.item(id).addString(entry);
        core::appendEntry(text, entry);
    }
    buffer = std::move(text);
}

void writeWarp(platform::Window& window, const PanelRun& run) {
    core::AnalysisState& s = core::state();
    writeEntries(window, mw::kWarpPairsIJ, s.WarpVioIJBuff, run.warpIJ);
    writeEntries(window, mw::kWarpPairsJI, s.WarpVioJIBuff, run.warpJI);
    show(window, mw::kWarpViolations, s.WarpNum, run.warpNum);
    show(window, mw::kAboveDiagonal, s.AboveDiagonal, run.above);
    show(window, mw::kBelowDiagonal, s.BelowDiagonal, run.below);
}

void writeTsur(platform::Window& window, const PanelRun& run) {
    core::AnalysisState& s = core::state();
    s.iter = run.iter;
    show(window, mw::kRho, s.rhoBuff, run.rho);
    show(window, mw::kObservations, s.NumObsBuff, run.numObs);
    show(window, mw::kChiSquare1, s.chisquare1Buff, run.chi1);
    show(window, mw::kChiSquare5, s.chisquare5Buff, run.chi5);
    show(window, mw::kSigma1, s.sigma1Buff, run.sigma1);
    show(window, mw::kSigma5, s.sigma5Buff, run.sigma5);
    show(window, mw::kCompareWith, s.TsurVarBuff, run.tsurVar);
}

}  // namespace

// The order fixes the positions in PanelView::fields: viewOf reads by it and viewAfterBegin writes
// its texts out in the same order, so change them together. The header's extern declaration gives
// this constant external linkage.
const std::vector<int> kPanelFieldIds = {1003, 1020, 1022, 1023, 1024, 1025,
                                         1026, 1027, 1028, 1029, 1030};

// Four observations make 4 * 3 / 2 = 6 pairs, hence "of 6". The counts are typed in, not computed,
// so they must be kept equal to the number of entries by hand.
PanelRun warpAndGarpRun() {
    PanelRun run;
    run.warpIJ = {"1(P) - 3(Q): 0.95", "2(P) - 4(Q): 0.9821"};
    run.warpJI = {"3(Q) - 1(P): 0.9", "4(Q) - 2(P): 0.9934"};
    run.warpNum = "2";
    run.above = "3 of 6";
    run.below = "2 of 6";
    run.garp = {"3(P) and 1(Q): 10.5000", "1(P) and 3(Q): 12.2500", "4(P) and 2(Q): 7.0000",
                "2(P) and 4(Q): 8.1250"};
    run.garpNum = "4";
    run.numObs = "4";
    run.rho = "0.0312";
    run.chi1 = "13.2767";
    run.chi5 = "9.48773";
    run.sigma1 = "0.0094";
    run.sigma5 = "0.01316";
    run.tsurVar = "0.12345";
    run.iter = 3;
    return run;
}

PanelRun garpOnlyRun() {
    PanelRun run;
    run.warpNum = "0";
    run.above = "4 of 6";
    run.below = "2 of 6";
    run.garp = {"2(P) and 3(Q): 4.2500", "3(P) and 2(Q): 5.0000"};
    run.garpNum = "2";
    run.numObs = "4";
    run.rho = "0.0071";
    run.chi1 = "13.2767";
    run.chi5 = "9.48773";
    run.sigma1 = "0.002139";
    run.sigma5 = "0.002993";
    run.tsurVar = "0.04321";
    run.iter = 1;
    return run;
}

PanelRun noViolationsRun() {
    PanelRun run;
    run.warpNum = "0";
    run.above = "3 of 3";
    run.below = "0 of 3";
    run.garpNum = "0";
    run.numObs = "3";
    run.rho = "0";
    run.chi1 = "11.3449";
    run.chi5 = "7.81473";
    run.sigma1 = "0";
    run.sigma5 = "0";
    run.tsurVar = "0.5";
    run.iter = 0;
    return run;
}

// Only the lists change; the count texts stay at 2 and 4 whatever `entries` is. Zero or less gives
// empty lists.
PanelRun longRun(int entries) {
    PanelRun run = warpAndGarpRun();
    run.warpIJ.clear();
    run.warpJI.clear();
    run.garp.clear();
    for (int k = 1; k <= entries; ++k) {
        std::string n = std::to_string(k);
        run.warpIJ.push_back(n + "(P) - " + n + "(Q): 0.9999");
        run.warpJI.push_back(n + "(Q) - " + n + "(P): 0.9998");
        run.garp.push_back(n + "(P) and " + n + "(Q): 1234.5678");
    }
    return run;
}

void beginRun(platform::Window& window, const PanelRun& run) {
    // Must come before the buttons are enabled, because clearing disables Save and Clear.
    reports::ClearTerms(window);
    for (int id : {mw::kSave, mw::kClear, mw::kBegin, mw::kUndo, mw::kSummary, mw::kMatrix,
                   mw::kConvert, mw::kStats})
        window.item(id).setEnabled(true);
    core::AnalysisState& s = core::state();
    // Clearing the panel leaves these buffers alone and writeEntries appends, so entries of an
    // earlier run would otherwise stay in front of the new ones.
    s.WarpVioIJBuff.clear();
    s.WarpVioJIBuff.clear();
    s.GarpVioBuff.clear();
    s.numViolationsG = 0;
    s.numViolationsWIJ = 0;

    writeWarp(window, run);
    writeEntries(window, mw::kGarpList, s.GarpVioBuff, run.garp);
    show(window, mw::kGarpViolations, s.GarpNum, run.garpNum);
    writeTsur(window, run);
}

PanelView viewOf(const platform::Window& window) {
    PanelView view;
    for (int id : kPanelFieldIds)
        view.fields.push_back(window.item(id).text());
    view.warpIJ = platform::entryTexts(window.item(mw::kWarpPairsIJ).items());
    view.warpJI = platform::entryTexts(window.item(mw::kWarpPairsJI).items());
    view.garp = platform::entryTexts(window.item(mw::kGarpList).items());
    view.save = window.item(mw::kSave).enabled();
    view.clear = window.item(mw::kClear).enabled();
    view.undo = window.item(mw::kUndo).enabled();
    return view;
}

// The three button states hold only right after beginRun; a test that goes on to Clear or Undo
// adjusts its copy before comparing.
PanelView viewAfterBegin(const PanelRun& run) {
    PanelView view;
    // In id order: 1003, 1020, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030.
    view.fields = {run.tsurVar, run.warpNum, run.above,  run.below,  run.numObs, run.rho,
                   run.chi1,    run.chi5,    run.sigma1, run.sigma5, run.garpNum};
    view.warpIJ = run.warpIJ;
    view.warpJI = run.warpJI;
    view.garp = run.garp;
    view.save = view.clear = view.undo = true;
    return view;
}

}  // namespace kavrel::testing
