#include "reports/result_panel.h"

#include <string>
#include <utility>

#include "core/analysis_state.h"
#include "core/entry_list.h"
#include "platform/entry_store.h"
#include "resources/main_window.h"

namespace kavrel::reports {
namespace {

namespace mw = resources::mainwin;

// The text fields in the order in which Clear and Undo visit them.
constexpr int kTextFields[] = {
    mw::kObservations,   mw::kRho,    mw::kSigma1,         mw::kChiSquare1,    mw::kChiSquare5,
    mw::kWarpViolations, mw::kSigma5, mw::kGarpViolations, mw::kAboveDiagonal, mw::kBelowDiagonal,
    mw::kCompareWith};
constexpr int kLists[] = {mw::kWarpPairsIJ, mw::kWarpPairsJI, mw::kGarpList};

// The end position that stands for "the end of the text" when a whole field is selected.
constexpr std::size_t kWholeText = 0xFFFF;

void emptyLists(platform::Window& window) {
    for (int id : kLists)
        window.item(id).resetContent();
}

void fillList(platform::Window& window, int id, const core::EntryList& entryList) {
    // The entries go in as one run: millions of result lines take one copy each.
    platform::EntryStore entries;
    for (std::string_view entry : core::entries(entryList))
        entries.push_back(entry);
    window.item(id).addStrings(std::move(entries));
}

}  // namespace

int ClearTerms(platform::Window& window) {
    // Every field is selected before any is cleared, as the panel has always done it.
    for (int id : kTextFields)
        window.item(id).select(0, kWholeText);
    for (int id : kTextFields)
        window.item(id).clearSelection();
    emptyLists(window);
    window.item(mw::kSave).setEnabled(false);
    window.item(mw::kClear).setEnabled(false);
    return 1;
}

void UndoTerms(platform::Window& window) {
    window.item(mw::kSave).setEnabled(true);
    for (int id : kTextFields)
        window.item(id).undo();

    // The lists come back only when all three entry lists hold entries; otherwise they
    // stay as they are and Undo stays usable.
    const core::AnalysisState& s = core::state();
    if (!core::hasEntries(s.WarpVioIJBuff) || !core::hasEntries(s.WarpVioJIBuff) ||
        !core::hasEntries(s.GarpVioBuff))
        return;
    emptyLists(window);
    fillList(window, mw::kWarpPairsIJ, s.WarpVioIJBuff);
    fillList(window, mw::kWarpPairsJI, s.WarpVioJIBuff);
    fillList(window, mw::kGarpList, s.GarpVioBuff);
    window.item(mw::kSave).setEnabled(true);
    window.item(mw::kUndo).setEnabled(false);
}

}  // namespace kavrel::reports
