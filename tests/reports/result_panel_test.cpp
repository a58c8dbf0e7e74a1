#include "reports/result_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/analysis_state.h"
#include "core/entry_list.h"
#include "tests/reports/panel_run.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::reports {
namespace {

using testing::beginRun;
using testing::PanelView;
using testing::viewAfterBegin;
using testing::viewOf;

// The cleared panel: every field and list empty, Save and Clear disabled.
PanelView clearedView(bool undoEnabled) {
    PanelView view;
    view.fields.assign(testing::kPanelFieldIds.size(), "");
    view.undo = undoEnabled;
    return view;
}

class ResultPanelTest : public testing::HeadlessTest {};

TEST_F(ResultPanelTest, ClearEmptiesThePanelAndLeavesTheBuffersAlone) {
    beginRun(*main, testing::warpAndGarpRun());
    std::vector<std::string> before = testing::resultBuffers();

    EXPECT_EQ(ClearTerms(*main), 1);
    EXPECT_EQ(viewOf(*main), clearedView(true));
    EXPECT_EQ(testing::resultBuffers(), before);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(ui.beeps(), 0);
}

TEST_F(ResultPanelTest, ClearLeavesTheUndoButtonAsItWas) {
    beginRun(*main, testing::warpAndGarpRun());
    main->item(1048).setEnabled(false);
    ClearTerms(*main);
    EXPECT_FALSE(main->item(1048).enabled());
}

// With all three entry lists holding entries, Undo after Clear gives the whole panel back
// and disables itself; Clear stays disabled until the next Begin.
TEST_F(ResultPanelTest, UndoAfterClearRestoresEverythingWithWarpAndGarpViolations) {
    testing::PanelRun run = testing::warpAndGarpRun();
    beginRun(*main, run);
    std::vector<std::string> before = testing::resultBuffers();
    ClearTerms(*main);
    UndoTerms(*main);

    PanelView expected = viewAfterBegin(run);
    expected.clear = false;
    expected.undo = false;
    EXPECT_EQ(viewOf(*main), expected);
    EXPECT_EQ(testing::resultBuffers(), before);
}

// Begin leaves no undo text in the fields (the tests wrote them), so Undo without Clear
// keeps the texts; the lists are emptied and refilled, not extended.
TEST_F(ResultPanelTest, UndoWithoutClearKeepsTheTextsAndRefillsTheListsOnce) {
    testing::PanelRun run = testing::warpAndGarpRun();
    beginRun(*main, run);
    UndoTerms(*main);

    PanelView expected = viewAfterBegin(run);
    expected.undo = false;
    EXPECT_EQ(viewOf(*main), expected);
}

// Without WARP pairs the lists are not refilled, the GARP list included, and Undo stays
// enabled; each further Undo swaps the field texts again.
TEST_F(ResultPanelTest, RepeatedUndoWithGarpOnlyViolationsTogglesTheFields) {
    testing::PanelRun run = testing::garpOnlyRun();
    beginRun(*main, run);
    ClearTerms(*main);

    PanelView restored = viewAfterBegin(run);
    restored.garp.clear();
    restored.clear = false;
    PanelView emptied = clearedView(true);
    emptied.save = true;

    UndoTerms(*main);
    EXPECT_EQ(viewOf(*main), restored) << "first Undo";
    UndoTerms(*main);
    EXPECT_EQ(viewOf(*main), emptied) << "second Undo";
    UndoTerms(*main);
    EXPECT_EQ(viewOf(*main), restored) << "third Undo";
}

TEST_F(ResultPanelTest, UndoAfterClearWithoutViolationsLeavesTheListsEmpty) {
    testing::PanelRun run = testing::noViolationsRun();
    beginRun(*main, run);
    ClearTerms(*main);
    UndoTerms(*main);

    PanelView expected = viewAfterBegin(run);
    expected.clear = false;
    EXPECT_EQ(viewOf(*main), expected);
}

// Before any Begin the fields have no undo text: Clear and Undo change no text, and Undo
// only enables Save.
TEST_F(ResultPanelTest, ClearAndUndoOfAnEmptyPanel) {
    ClearTerms(*main);
    EXPECT_EQ(viewOf(*main), clearedView(true));
    UndoTerms(*main);
    PanelView expected = clearedView(true);
    expected.save = true;
    EXPECT_EQ(viewOf(*main), expected);
}

// Reading the entry lists never consumes them: every Undo refills every entry.
TEST_F(ResultPanelTest, EveryClearAndUndoRefillsEveryEntry) {
    testing::PanelRun run = testing::warpAndGarpRun();
    beginRun(*main, run);
    for (int round = 1; round <= 3; ++round) {
        ClearTerms(*main);
        UndoTerms(*main);
        PanelView now = viewOf(*main);
        EXPECT_EQ(now.warpIJ, run.warpIJ) << "round " << round;
        EXPECT_EQ(now.warpJI, run.warpJI) << "round " << round;
        EXPECT_EQ(now.garp, run.garp) << "round " << round;
    }
}

// Entries are the non-empty pieces between line feeds; a list holding only line feeds
// holds no entries and keeps the lists from being refilled.
TEST_F(ResultPanelTest, UndoReadsEntryListsAsNonEmptyPieces) {
    struct Case {
        const char* name;
        std::string ij, ji, garp;
        std::vector<std::string> wantIJ, wantJI, wantGarp;
        bool undoAfter;
    };
    const std::vector<Case> cases = {
        {"stray line feeds",
         "\na\n\nb\n",
         "c\n\n\nd\n",
         "\n\ne\n",
         {"a", "b"},
         {"c", "d"},
         {"e"},
         false},
        {"no final line feed", "a\nb", "c", "e\nf", {"a", "b"}, {"c"}, {"e", "f"}, false},
        {"GARP list of line feeds only", "a\n", "c\n", "\n\n", {}, {}, {}, true},
        {"WARP list of line feeds only", "\n", "c\n", "e\n", {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTerms(*main);
        core::state().WarpVioIJBuff = c.ij;
        core::state().WarpVioJIBuff = c.ji;
        core::state().GarpVioBuff = c.garp;
        main->item(1048).setEnabled(true);
        UndoTerms(*main);
        PanelView now = viewOf(*main);
        EXPECT_EQ(now.warpIJ, c.wantIJ);
        EXPECT_EQ(now.warpJI, c.wantJI);
        EXPECT_EQ(now.garp, c.wantGarp);
        EXPECT_EQ(now.undo, c.undoAfter);
        EXPECT_TRUE(now.save);
    }
}

// The buffers grow: far more entries than the old fixed buffers held all come back.
TEST_F(ResultPanelTest, UndoRefillsEveryEntryOfLongLists) {
    testing::PanelRun run = testing::longRun(600);
    beginRun(*main, run);
    ASSERT_GT(core::state().GarpVioBuff.size(), 2560u * 4);
    ClearTerms(*main);
    UndoTerms(*main);
    PanelView now = viewOf(*main);
    EXPECT_EQ(now.warpIJ, run.warpIJ);
    EXPECT_EQ(now.warpJI, run.warpJI);
    EXPECT_EQ(now.garp, run.garp);
}

// Records which field each change reaches, to show the order in which the fields are
// visited: all selections before the first deletion.
class ChangeLog : public platform::ControlObserver {
  public:
    void controlChanged(platform::Control& control, platform::Change what) override {
        if (what == platform::Change::Selection || what == platform::Change::Text)
            log.emplace_back(control.id(), what);
    }
    std::vector<std::pair<int, platform::Change>> log;
};

TEST_F(ResultPanelTest, FieldsAreVisitedInTheirFixedOrder) {
    const std::vector<int> order = {1024, 1025, 1028, 1026, 1027, 1020,
                                    1029, 1030, 1022, 1023, 1003};
    beginRun(*main, testing::warpAndGarpRun());
    ChangeLog changes;
    for (int id : order)
        main->item(id).setObserver(&changes);

    ClearTerms(*main);
    std::vector<std::pair<int, platform::Change>> expected;
    for (int id : order)
        expected.emplace_back(id, platform::Change::Selection);
    for (int id : order)
        expected.emplace_back(id, platform::Change::Text);
    EXPECT_EQ(changes.log, expected);

    changes.log.clear();
    UndoTerms(*main);
    expected.clear();
    for (int id : order)
        expected.emplace_back(id, platform::Change::Text);
    EXPECT_EQ(changes.log, expected);
    for (int id : order)
        main->item(id).setObserver(nullptr);
}

}  // namespace
}  // namespace kavrel::reports
