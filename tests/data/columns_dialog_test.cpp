// The column choice of a table worked by scripted users: what it lists, the choices it
// loads, its refusals (an incomplete choice, a cell that is no number, a header that cannot
// be read), Cancel and Help.
#include "data/columns_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "data/reader.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "resources/columns_dialog.h"
#include "tests/data/data_fixture.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/stat_writer.h"

namespace kavrel::data {
namespace {

namespace cols = resources::columns;
namespace user = platform::headless::user;
using core::state;
using platform::Window;
using platform::headless::Script;
using platform::headless::Step;
using testing::Rows;

// The worked example with its columns interleaved and a column no choice takes: the n-th
// price column marked goes with the n-th quantity column marked.
constexpr const char* kTable =
    "id,Year,p1,q1,p2,q2,note\n"
    "a,1,10,3,20,4,x\n"
    "b,2,11,5,21,6,y\n"
    "c,3,12,7,22,8,z\n";

// Marks exactly these entries of a list, as clicks in it do.
Step mark(int id, std::vector<std::size_t> entries) {
    return [id, entries](Window& dialog) {
        platform::Control& list = dialog.item(id);
        list.selectItemRange(false, 0, list.count());
        for (std::size_t entry : entries)
            list.selectItemRange(true, entry, entry);
    };
}

Script choose(std::size_t label, std::vector<std::size_t> prices,
              std::vector<std::size_t> quantities) {
    return {mark(cols::kLabel, {label}), mark(cols::kPrices, std::move(prices)),
            mark(cols::kQuantities, std::move(quantities))};
}

Script then(Script script, std::vector<Step> more) {
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

class ColumnsDialogTest : public kavrel::testing::HeadlessTest {
  protected:
    // The file as Open leaves it to the dialog: named by szFile.
    void open(const std::string& name, const std::string& content) {
        state().szFile = writeFile(name, content).string();
    }

    // What the dialog ended with: the read it made.
    ReadSummary run(Script script) {
        ui.scriptDialog("Columns", std::move(script));
        return summaryOfDialogResult(
            platform::runModalDialog(resources::ColumnsTemplate(), main, COLUMNSPROC));
    }

    bool loaded() const { return static_cast<bool>(state().ptr_TotalData); }

    // A step that finds the dialog still open, nothing loaded.
    Step stillOpen(bool& seen) {
        return [this, &seen](Window& dialog) {
            seen = !dialog.ended();
            EXPECT_FALSE(loaded());
        };
    }

    void expectBox(std::size_t at, const std::string& text, const std::string& caption,
                   platform::Icon icon) {
        ASSERT_GT(ui.boxes().size(), at);
        const auto& box = ui.boxes()[at];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Columns");
    }
};

TEST_F(ColumnsDialogTest, ListsTheHeadersColumnsWithTheFirstAsTheLabel) {
    open("prices.csv", kTable);
    bool seen = false;
    run({[&](Window& dialog) {
        seen = true;
        EXPECT_EQ(dialog.item(cols::kFile).text(), "prices.csv: CSV table, 7 columns");
        const std::vector<std::string> header = {"id", "Year", "p1", "q1", "p2", "q2", "note"};
        for (int id : {cols::kLabel, cols::kPrices, cols::kQuantities}) {
            EXPECT_EQ(platform::entryTexts(dialog.item(id).items()), header) << id;
            for (std::size_t k = 0; k < header.size(); ++k)
                EXPECT_EQ(dialog.item(id).isItemSelected(k), id == cols::kLabel && k == 0);
        }
    }});
    EXPECT_TRUE(seen);
}

struct Choice {
    const char* name;
    std::size_t label;
    std::vector<std::size_t> prices, quantities;
    Rows totalData;
};

TEST_F(ColumnsDialogTest, OkLoadsTheChosenColumnsAsMethodOneData) {
    const std::vector<Choice> choices = {
        {"two goods", 1, {2, 4}, {3, 5}, testing::kExampleTotalData},
        {"one good", 1, {4}, {5}, {{1, 20, 4}, {2, 21, 6}, {3, 22, 8}}},
        // A column may serve twice; the label need not be the first column.
        {"the same column twice", 2, {2}, {2}, {{10, 10, 10}, {11, 11, 11}, {12, 12, 12}}},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        core::ResetVars();
        core::deleteMatrices();
        open("prices.csv", kTable);
        ui.clearRecords();
        const ReadSummary read =
            run(then(choose(c.label, c.prices, c.quantities), {user::clickStep(cols::kOk)}));
        EXPECT_TRUE(ui.boxes().empty());
        EXPECT_TRUE(ui.abandonedDialogs().empty());
        EXPECT_EQ(read.result, ReadSummary::Result::Read);
        EXPECT_EQ(read.observationLines, 3);
        EXPECT_TRUE(read.anyNumber);
        const core::AnalysisState& s = state();
        EXPECT_EQ(s.Method, 1);
        EXPECT_EQ(s.rows, 3);
        EXPECT_EQ(s.columnsP, static_cast<std::int16_t>(c.prices.size()));
        EXPECT_EQ(s.NumObs, 3.0);
        EXPECT_FALSE(s.szFile.empty());
        EXPECT_EQ(testing::totalData(), c.totalData);
    }
}

TEST_F(ColumnsDialogTest, AnIncompleteChoiceIsRefusedAndTheDialogStays) {
    const std::vector<std::pair<const char*, Script>> cases = {
        {"no label",
         {mark(cols::kLabel, {}), mark(cols::kPrices, {2}), mark(cols::kQuantities, {3})}},
        {"no prices", choose(1, {}, {3})},
        {"no goods", choose(1, {}, {})},
        {"fewer quantities", choose(1, {2, 4}, {3})},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        open("prices.csv", kTable);
        ui.clearRecords();
        bool open = false;
        run(then(script,
                 {user::clickStep(cols::kOk), stillOpen(open), user::clickStep(cols::kCancel)}));
        EXPECT_TRUE(open);
        ASSERT_EQ(ui.boxes().size(), 1u);
        expectBox(0, kIncompleteColumnsText, "Selection Error", platform::Icon::Exclamation);
        EXPECT_FALSE(loaded());
    }
}

TEST_F(ColumnsDialogTest, ACellThatIsNoNumberIsNamedAndOtherColumnsMayBeChosen) {
    open("prices.csv",
         "Year,p1,q1,p2,q2\n"
         "1,10,3,20,4\n"
         "2,11,5,abc,6\n");
    bool open = false;
    EXPECT_EQ(run({mark(cols::kPrices, {1, 3}), mark(cols::kQuantities, {2, 4}),
                   user::clickStep(cols::kOk), stillOpen(open), mark(cols::kPrices, {1}),
                   mark(cols::kQuantities, {2}), user::clickStep(cols::kOk)})
                  .result,
              ReadSummary::Result::Read);
    EXPECT_TRUE(open);
    ASSERT_EQ(ui.boxes().size(), 1u);
    expectBox(0, "line 3, column 'p2': 'abc' is not a number", kDataErrorCaption,
              platform::Icon::Stop);
    EXPECT_EQ(testing::totalData(), (Rows{{1, 10, 3}, {2, 11, 5}}));
}

TEST_F(ColumnsDialogTest, AHeaderThatCannotBeReadEndsTheDialogAsCancelled) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        const char* text;
    };
    const Case cases[] = {
        {"empty.csv", "", "the file is empty: it has no header row"},
        {"blank.tsv", "\n\r\n", "the file is empty: it has no header row"},
        {"quote.csv", "Year,\"p1\nq1\n",
         "line 1: a quoted field is not closed before the end of "
         "the file"},
        {"missing.csv", nullptr, "the file cannot be read"},
        {"text.dta", "Year p1 q1\n", "the file cannot be read as a Stata data file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content)
            open(c.name, c.content);
        else
            state().szFile = (dir / c.name).string();
        ui.clearRecords();
        EXPECT_EQ(run({user::clickStep(cols::kOk)}).result, ReadSummary::Result::NotRead);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].caption, kDataErrorCaption);
        EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Stop);
        EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
        EXPECT_EQ(ui.boxes()[0].text.rfind(c.text, 0), 0u) << ui.boxes()[0].text;
        EXPECT_TRUE(state().szFile.empty());
        EXPECT_FALSE(loaded());
        EXPECT_TRUE(ui.abandonedDialogs().empty());
    }
}

TEST_F(ColumnsDialogTest, CancelAndEscapeLoadNothing) {
    for (const Step& step : {user::clickStep(cols::kCancel), user::escapeStep()}) {
        open("prices.csv", kTable);
        EXPECT_EQ(run(then(choose(1, {2}, {3}), {step})).result, ReadSummary::Result::NotRead);
        EXPECT_TRUE(state().szFile.empty());
        EXPECT_FALSE(loaded());
        EXPECT_TRUE(ui.boxes().empty());
        EXPECT_TRUE(ui.abandonedDialogs().empty());
    }
}

TEST_F(ColumnsDialogTest, HelpShowsTheDialogsTopicAndKeepsTheDialog) {
    open("prices.csv", kTable);
    bool open = false;
    run({user::clickStep(cols::kHelp), stillOpen(open), user::clickStep(cols::kCancel)});
    EXPECT_TRUE(open);
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].ownerName, "Columns");
    EXPECT_EQ(ui.helpCalls()[0].command, platform::HelpCommand::Context);
    EXPECT_EQ(ui.helpCalls()[0].data, kColumnsHelpContext);
}

TEST_F(ColumnsDialogTest, AStataOrSpssFileListsItsVariablesAndLoadsTheChosen) {
    using kavrel::testing::StatColumn;
    const std::vector<StatColumn> columns = {
        {"year", std::vector<double>{1, 2, 3}},  {"p1", std::vector<double>{10, 11, 12}},
        {"p2", std::vector<double>{20, 21, 22}}, {"name", std::vector<std::string>{"a", "b", "c"}},
        {"q1", std::vector<double>{3, 5, 7}},    {"q2", std::vector<double>{4, 6, 8}},
    };
    for (const bool sav : {false, true}) {
        SCOPED_TRACE(sav ? "sav" : "dta");
        core::ResetVars();
        core::deleteMatrices();
        const std::string name = sav ? "prices.sav" : "prices.dta";
        ASSERT_TRUE(kavrel::testing::writeStatFile(dir / name, columns, sav));
        state().szFile = (dir / name).string();
        ui.clearRecords();
        std::vector<std::string> listed;
        std::string line;
        run({[&](Window& dialog) {
                 listed = platform::entryTexts(dialog.item(cols::kQuantities).items());
                 line = dialog.item(cols::kFile).text();
             },
             mark(cols::kPrices, {1, 2}), mark(cols::kQuantities, {4, 5}),
             user::clickStep(cols::kOk)});
        EXPECT_EQ(listed, (std::vector<std::string>{"year", "p1", "p2", "name", "q1", "q2"}));
        EXPECT_EQ(line,
                  name + (sav ? ": SPSS data file, 6 columns" : ": Stata data file, 6 columns"));
        EXPECT_TRUE(ui.boxes().empty());
        EXPECT_EQ(testing::totalData(), testing::kExampleTotalData);
    }
}

}  // namespace
}  // namespace kavrel::data
