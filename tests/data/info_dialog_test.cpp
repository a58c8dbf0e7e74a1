// The data description dialog worked by scripted users: the choices, the field check, the
// completeness test, Cancel and Help.
#include "data/info_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "data/reader.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "resources/info_dialog.h"
#include "tests/data/data_fixture.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::data {
namespace {

namespace info = resources::info;
namespace user = platform::headless::user;
using core::state;
using platform::Window;
using platform::headless::Script;
using testing::kExampleExpenditure;
using testing::kWorkedExample;

// The four size fields: price rows, price columns, quantity rows, quantity columns.
Script sizes(const std::string& priceRows, const std::string& priceColumns,
             const std::string& quantityRows, const std::string& quantityColumns) {
    return {user::typeStep(info::kPriceRows, priceRows),
            user::typeStep(info::kPriceColumns, priceColumns),
            user::typeStep(info::kQuantityRows, quantityRows),
            user::typeStep(info::kQuantityColumns, quantityColumns)};
}

Script join(std::vector<Script> parts) {
    Script all;
    for (Script& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Script kSkipOneMethodOne = {user::clickStep(info::kSkip0 + 1),
                                  user::clickStep(info::kMethod1)};
const Script kOk = {user::clickStep(info::kOk)};

class InfoDialogTest : public kavrel::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        state().szFile = writeFile("data.txt", kWorkedExample).string();
    }

    // What the dialog ended with: the read it made.
    ReadSummary run(Script script) {
        ui.scriptDialog("Info", std::move(script));
        return summaryOfDialogResult(
            platform::runModalDialog(resources::InfoTemplate(), main, INFOPROC));
    }

    bool loaded() const { return static_cast<bool>(state().ptr_TotalData); }

    void expectOneBox(const std::string& text, const std::string& caption, platform::Icon icon) {
        ASSERT_EQ(ui.boxes().size(), 1u);
        const auto& box = ui.boxes()[0];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Info");
    }
};

TEST_F(InfoDialogTest, OpensWithThePreviewAndNothingMarked) {
    state().LinesSkip = 2;
    state().Method = 2;
    bool seen = false;
    run({[&](Window& dialog) {
        seen = true;
        for (int id = info::kSkip0; id <= info::kSkip7; ++id)
            EXPECT_FALSE(dialog.item(id).checked()) << id;
        EXPECT_FALSE(dialog.item(info::kMethod1).checked());
        EXPECT_FALSE(dialog.item(info::kMethod2).checked());
        for (int id :
             {info::kPriceRows, info::kPriceColumns, info::kQuantityRows, info::kQuantityColumns})
            EXPECT_EQ(dialog.item(id).text(), "") << id;
        EXPECT_EQ(dialog.item(info::kPreview).count(), 4u);
    }});
    EXPECT_TRUE(seen);
}

TEST_F(InfoDialogTest, ACompleteDescriptionReadsTheFileAndEndsTheDialog) {
    const ReadSummary read = run(join({kSkipOneMethodOne, sizes("3", "2", "3", "2"), kOk}));
    EXPECT_EQ(read.result, ReadSummary::Result::Read);
    EXPECT_EQ(read.observationLines, 3);
    EXPECT_TRUE(read.anyNumber);
    const core::AnalysisState& s = state();
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(ui.abandonedDialogs().empty());
    EXPECT_EQ(s.LinesSkip, 1);
    EXPECT_EQ(s.Method, 1);
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(s.columnsP, 2);
    EXPECT_EQ(s.columnsQ, 2);
    EXPECT_EQ(s.szrowsBuff, "3");
    EXPECT_EQ(s.szcolumnsPBuff, "2");
    EXPECT_EQ(s.szcolumnsQBuff, "2");
    EXPECT_FALSE(s.szFile.empty());
    EXPECT_EQ(testing::expenditure(), kExampleExpenditure);
}

TEST_F(InfoDialogTest, TheFirstDescriptionMustMarkBothChoices) {
    // Without a skip line chosen the description is incomplete, the dialog stays open for
    // correction, and the counts are stored all the same.
    bool stillOpen = false;
    Script script = join({{user::clickStep(info::kMethod1)},
                          sizes("3", "2", "3", "2"),
                          kOk,
                          {[&](Window&) {
                              stillOpen = true;
                              EXPECT_EQ(state().rows, 3);
                              EXPECT_FALSE(loaded());
                          }},
                          {user::clickStep(info::kSkip0 + 1)},
                          kOk});
    EXPECT_EQ(run(script).result, ReadSummary::Result::Read);
    EXPECT_TRUE(stillOpen);
    expectOneBox(kIncompleteText, kIncompleteCaption, platform::Icon::Exclamation);
    EXPECT_TRUE(loaded());
    EXPECT_EQ(state().NumObs, 3);
}

TEST_F(InfoDialogTest, ALaterFileInheritsTheChoicesAndCancelKeepsThem) {
    EXPECT_EQ(run(join({kSkipOneMethodOne, {user::clickStep(info::kCancel)}})).result,
              ReadSummary::Result::NotRead);
    EXPECT_TRUE(state().szFile.empty());
    EXPECT_EQ(state().LinesSkip, 1);
    EXPECT_EQ(state().Method, 1);
    EXPECT_FALSE(loaded());

    // The next Open: the state is reset, a file is chosen, nothing is marked.
    core::ResetVars();
    state().szFile = (dir / "data.txt").string();
    EXPECT_EQ(run(join({sizes("3", "2", "3", "2"), kOk})).result, ReadSummary::Result::Read);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(testing::expenditure(), kExampleExpenditure);
}

TEST_F(InfoDialogTest, IncompleteDescriptionsAreRefusedWithOneWarning) {
    struct Case {
        const char* name;
        Script choices;
        Script fields;
        int rows, columnsP, columnsQ;
    };
    const Script noSkip = {user::clickStep(info::kMethod1)};
    const Script noMethod = {user::clickStep(info::kSkip0 + 1)};
    const Case cases[] = {
        {"no skip line chosen", noSkip, sizes("3", "2", "3", "2"), 3, 2, 2},
        {"no method chosen", noMethod, sizes("3", "2", "3", "2"), 3, 2, 2},
        {"unequal columns", kSkipOneMethodOne, sizes("3", "3", "3", "4"), 3, 3, 4},
        {"price rows empty", kSkipOneMethodOne, sizes("", "2", "3", "2"), 3, 2, 2},
        {"price columns empty", kSkipOneMethodOne, sizes("3", "", "3", "0"), 3, 0, 0},
        {"quantity columns empty", kSkipOneMethodOne, sizes("3", "0", "3", ""), 3, 0, 0},
        // Counts below 1 leave nothing to read.
        {"quantity rows empty", kSkipOneMethodOne, sizes("3", "2", "", "2"), 0, 2, 2},
        {"negative rows", kSkipOneMethodOne, sizes("3", "2", "-2", "2"), -2, 2, 2},
        {"rows 65536 keep 16 bits", kSkipOneMethodOne, sizes("3", "2", "65536", "2"), 0, 2, 2},
        {"no goods", kSkipOneMethodOne, sizes("3", "0", "3", "0"), 3, 0, 0},
        {"negative goods", kSkipOneMethodOne, sizes("3", "-1", "3", "-1"), 3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        state().szFile = (dir / "data.txt").string();
        ui.clearRecords();
        bool stillOpen = false;
        run(join({c.choices, c.fields, kOk, {[&](Window&) { stillOpen = true; }}}));
        EXPECT_TRUE(stillOpen);
        expectOneBox(kIncompleteText, kIncompleteCaption, platform::Icon::Exclamation);
        EXPECT_EQ(state().rows, c.rows);
        EXPECT_EQ(state().columnsP, c.columnsP);
        EXPECT_EQ(state().columnsQ, c.columnsQ);
        EXPECT_FALSE(loaded());
        EXPECT_TRUE(state().szFile.empty());  // the script ran out: Escape cancelled
        EXPECT_TRUE(ui.abandonedDialogs().empty());
    }
}

TEST_F(InfoDialogTest, ObservationsComeFromTheQuantityRowsAlone) {
    struct Case {
        const char* name;
        Script fields;
        int rows;
    };
    const Case cases[] = {
        {"price rows 10, quantity rows 12", sizes("10", "2", "12", "2"), 12},
        {"decimal rows", sizes("3", "2", "3.7", "2"), 3},
        {"signs and punctuation", sizes("?", "2", "+3", "2,"), 3},
        {"rows beyond 16 bits", sizes("3", "2", "65539", "2"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        state().szFile = (dir / "data.txt").string();
        ui.clearRecords();
        const ReadSummary read = run(join({kSkipOneMethodOne, c.fields, kOk}));
        EXPECT_EQ(read.result, ReadSummary::Result::Read);
        // The file holds lines for three observations.
        EXPECT_EQ(read.observationLines, std::min(c.rows, 3));
        EXPECT_EQ(state().rows, c.rows);
        EXPECT_EQ(state().NumObs, c.rows);
        EXPECT_TRUE(loaded());
        EXPECT_TRUE(ui.boxes().empty());
    }
}

TEST_F(InfoDialogTest, AFieldWithALetterIsRefusedWhenItLosesTheFocus) {
    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {{"12a", true}, {"1e2", true}, {"Z", true},    {"3.7", false},
                          {"-2", false}, {"", false},   {" 4,;", false}};
    const struct {
        int id;
        std::string core::AnalysisState::*buffer;
    } fields[] = {{info::kPriceRows, &core::AnalysisState::szrowsBuff},
                  {info::kPriceColumns, &core::AnalysisState::szcolumnsPBuff},
                  {info::kQuantityRows, &core::AnalysisState::szrowsBuff},
                  {info::kQuantityColumns, &core::AnalysisState::szcolumnsQBuff}};
    for (const auto& field : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(field.id) + " \"" + c.text + "\"");
            state() = core::AnalysisState{};
            state().szFile = (dir / "data.txt").string();
            ui.clearRecords();
            bool checked = false;
            run({user::typeStep(field.id, c.text), user::focusStep(info::kPreview),
                 [&](Window& dialog) {
                     checked = true;
                     platform::Control& edit = dialog.item(field.id);
                     EXPECT_EQ(state().*field.buffer, c.text);
                     EXPECT_EQ(dialog.focus(), c.refused ? field.id : info::kPreview);
                     EXPECT_EQ(edit.text(), c.refused ? "" : c.text);
                     if (c.refused) {
                         EXPECT_TRUE(edit.canUndo());  // deleted, not overwritten
                         EXPECT_EQ(edit.undoText(), c.text);
                     }
                 }});
            EXPECT_TRUE(checked);
            if (c.refused)
                expectOneBox(std::string(c.text) + " is not a number. Please enter a number.",
                             kNotANumberCaption, platform::Icon::Information);
            else
                EXPECT_TRUE(ui.boxes().empty());
        }
    }
}

TEST_F(InfoDialogTest, ARefusedFieldKeepsTheClickThatTookTheFocus) {
    // Leaving the field for OK checks it first: the refusal takes the focus back and the
    // click on OK is lost.
    bool stillOpen = false;
    run(join({kSkipOneMethodOne,
              sizes("3", "2", "3", "2"),
              {user::typeStep(info::kQuantityColumns, "2b")},
              kOk,
              {[&](Window& dialog) {
                  stillOpen = true;
                  EXPECT_EQ(dialog.focus(), info::kQuantityColumns);
              }}}));
    EXPECT_TRUE(stillOpen);
    expectOneBox("2b is not a number. Please enter a number.", kNotANumberCaption,
                 platform::Icon::Information);
    EXPECT_FALSE(loaded());
}

TEST_F(InfoDialogTest, OkWithoutLeavingTheFieldSkipsTheLetterTest) {
    // Enter presses OK while the focus stays in the field just typed.
    const Script enter = {[](Window& dialog) { dialog.command(info::kOk); }};
    struct Case {
        const char* rows;
        bool accepted;
    };
    for (const Case& c : {Case{"3x", true}, Case{"abc", false}}) {
        SCOPED_TRACE(c.rows);
        state() = core::AnalysisState{};
        state().szFile = (dir / "data.txt").string();
        ui.clearRecords();
        run(join({kSkipOneMethodOne,
                  sizes("3", "2", "3", "2"),
                  {user::typeStep(info::kQuantityRows, c.rows)},
                  enter}));
        EXPECT_EQ(state().rows, c.accepted ? 3 : 0);
        EXPECT_EQ(loaded(), c.accepted);
        if (c.accepted)
            EXPECT_TRUE(ui.boxes().empty());
        else
            expectOneBox(kIncompleteText, kIncompleteCaption, platform::Icon::Exclamation);
    }
}

TEST_F(InfoDialogTest, CancelAndEscapeAbandonTheFileButKeepTheChoices) {
    for (const Script& leave : {Script{user::clickStep(info::kCancel)}, Script{}}) {
        state() = core::AnalysisState{};
        state().szFile = (dir / "data.txt").string();
        ui.clearRecords();
        EXPECT_EQ(
            run(join({{user::clickStep(info::kMethod2)}, sizes("3", "2", "3", "2"), leave})).result,
            ReadSummary::Result::NotRead);
        EXPECT_TRUE(state().szFile.empty());
        EXPECT_EQ(state().Method, 2);
        EXPECT_EQ(state().LinesSkip, 8);
        EXPECT_FALSE(loaded());
        EXPECT_TRUE(ui.boxes().empty());
        EXPECT_TRUE(ui.abandonedDialogs().empty());
    }
}

TEST_F(InfoDialogTest, AMissingFileIsReportedByThePreviewThenByTheReader) {
    state().szFile = (dir / "gone.txt").string();
    EXPECT_EQ(run(join({kSkipOneMethodOne, sizes("3", "2", "3", "2"), kOk})).result,
              ReadSummary::Result::Unreadable);
    EXPECT_EQ(shownBoxes(), (std::vector<std::string>{
                                std::string(kPreviewErrorCaption) + ": " + kPreviewErrorText,
                                std::string(kReadErrorCaption) + ": " + kReadErrorText}));
    EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Information);
    EXPECT_EQ(ui.boxes()[1].icon, platform::Icon::Stop);
    for (const auto& box : ui.boxes()) {
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Info");
    }
    EXPECT_EQ(mainMessages(), std::vector<unsigned>{platform::msg::kDestroy});
    EXPECT_FALSE(loaded());
}

// OK that reads fields that are not numbers warns once, after the read, and the data stay
// loaded as read; data the reader refuses give its box alone, and nothing is loaded.
TEST_F(InfoDialogTest, OkWarnsOfFieldsThatAreNotNumbersOnceTheFileIsRead) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> boxes;
        platform::Icon icon;
        bool loaded;
    };
    const Case cases[] = {
        {"numbers", kWorkedExample, {}, platform::Icon::Information, true},
        {"words",
         "Year p1 p2 q1 q2\n1 10 20 3 4\n2 abc 21 5 6\n3 12 22 7 8.5kg\n",
         {"Data Warning: Line 3, field 2: 'abc' is not a number and was read as 0 (2 such "
          "fields)"},
         platform::Icon::Information,
         true},
        {"words and a number too large",
         "Year p1 p2 q1 q2\n1 10 20 3 4\n2 abc 21 5 6\n3 12 1e999 7 8\n",
         {"Data Error: Line 4, field 3: '1e999' is too large for a number (the largest is "
          "about 1.8e308), so the data cannot be analysed"},
         platform::Icon::Stop,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clearRecords();
        state().szFile = writeFile("data.txt", c.content).string();
        EXPECT_EQ(run(join({kSkipOneMethodOne, sizes("3", "2", "3", "2"), kOk})).result,
                  c.loaded ? ReadSummary::Result::Read : ReadSummary::Result::Unreadable);
        EXPECT_EQ(shownBoxes(), c.boxes);
        for (const auto& box : ui.boxes()) {
            EXPECT_EQ(box.icon, c.icon);
            EXPECT_EQ(box.beepsBefore, 1);
            EXPECT_EQ(box.ownerName, "Info");
        }
        EXPECT_EQ(loaded(), c.loaded);
        EXPECT_EQ(state().szFile.empty(), !c.loaded);
        EXPECT_TRUE(ui.abandonedDialogs().empty());
    }
    EXPECT_TRUE(mainMessages().empty());
}

// Each of the eight skip buttons stores its own count of header lines at once, whatever
// then ends the dialog.
TEST_F(InfoDialogTest, EverySkipButtonStoresItsCount) {
    for (int lines = 0; lines <= 7; ++lines) {
        state().LinesSkip = 8;
        run({user::clickStep(info::kSkip0 + lines), user::clickStep(info::kCancel)});
        EXPECT_EQ(state().LinesSkip, lines);
    }
}

}  // namespace
}  // namespace kavrel::data
