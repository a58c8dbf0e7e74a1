// Open of a table through the real commands: its column choice, then Begin and Save, give
// the results file of the same observations in a text file described in Data Information,
// byte for byte; a table refused or cancelled loads nothing, and memory that runs out ends
// the program as in the description.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/outcome.h"
#include "data/reader.h"
#include "platform/services.h"
#include "resources/columns_dialog.h"
#include "resources/main_window.h"
#include "shell/commands.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/stat_writer.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::mainwin;
namespace cols = resources::columns;
namespace user = platform::headless::user;
using platform::headless::Step;

const std::filesystem::path kExample = std::filesystem::path(KAVREL_EXAMPLES) / "method1.txt";

// The words of each line of a text file.
std::vector<std::vector<std::string>> wordsOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back(word);
        if (!row.empty())
            lines.push_back(std::move(row));
    }
    return lines;
}

// Marks exactly these entries of a list.
Step mark(int id, std::vector<std::size_t> entries) {
    return [id, entries](platform::Window& dialog) {
        platform::Control& list = dialog.item(id);
        list.selectItemRange(false, 0, list.count());
        for (std::size_t entry : entries)
            list.selectItemRange(true, entry, entry);
    };
}

class TableOpenTest : public testing::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        setTableOpen(TableOpen::ChooseColumns);  // as the desktop program
        ASSERT_NE(start(), nullptr);
    }
    void TearDown() override {
        setTableOpen(TableOpen::Describe);
        ProgramTest::TearDown();
    }

    // Open of a table whose label is its first column, with `goods` prices then as many
    // quantities; the choice's OK pressed.
    core::Outcome openTable(const std::filesystem::path& table, std::size_t goods) {
        std::vector<std::size_t> prices, quantities;
        for (std::size_t g = 0; g < goods; ++g) {
            prices.push_back(1 + g);
            quantities.push_back(1 + goods + g);
        }
        ui.pickNext(table.string());
        ui.scriptDialog("Columns",
                        {mark(cols::kPrices, prices), mark(cols::kQuantities, quantities),
                         user::clickStep(cols::kOk)});
        const core::Outcome outcome = RunCommand(*main, ids::kOpen);
        ui.pump();
        return outcome;
    }

    // Begin, then Save: the results file.
    std::string results() {
        press(ids::kBegin);
        press(ids::kSave);
        return readFile(dir / "results.txt");
    }
};

// The first example as a table of each format, its numbers written as in the example.
class TableFormatsTest : public TableOpenTest, public ::testing::WithParamInterface<const char*> {
  protected:
    std::filesystem::path exampleAsTable(const std::string& extension) {
        const auto lines = wordsOf(kExample);
        const auto path = dir / ("method1." + extension);
        if (extension == "csv" || extension == "tsv") {
            const char separator = extension == "csv" ? ',' : '\t';
            std::string text;
            for (const auto& line : lines)
                for (std::size_t k = 0; k < line.size(); ++k)
                    text += line[k] + (k + 1 < line.size() ? std::string(1, separator) : "\r\n");
            return writeFile(path.filename().string(), text);
        }
        std::vector<testing::StatColumn> columns;
        for (std::size_t k = 0; k < lines[0].size(); ++k) {
            std::vector<double> cells;
            for (std::size_t r = 1; r < lines.size(); ++r)
                cells.push_back(std::strtod(lines[r][k].c_str(), nullptr));
            columns.push_back({lines[0][k], std::move(cells)});
        }
        EXPECT_TRUE(testing::writeStatFile(path, columns, extension == "sav"));
        return path;
    }
};

TEST_P(TableFormatsTest, GivesTheResultsOfTheSameObservationsInAText) {
    openDescribed(kExample, 1, 1, "12", "3");
    const std::string described = results();
    ASSERT_FALSE(described.empty());
    const std::vector<std::string> panel = {field(ids::kRho), field(ids::kSigma1),
                                            field(ids::kWarpViolations),
                                            field(ids::kGarpViolations)};

    const core::Outcome opened = openTable(exampleAsTable(GetParam()), 3);
    EXPECT_EQ(opened.kind, core::Outcome::Kind::Done) << opened.why;
    EXPECT_EQ(core::state().NumObsBuff, "12");
    EXPECT_EQ(results(), described);
    EXPECT_EQ((std::vector<std::string>{field(ids::kRho), field(ids::kSigma1),
                                        field(ids::kWarpViolations), field(ids::kGarpViolations)}),
              panel);
    EXPECT_TRUE(ui.abandonedDialogs().empty());
    // The Save confirmation of each run, no other box.
    EXPECT_EQ(ui.boxes().size(), 2u) << ::testing::PrintToString(shownBoxes());
}

INSTANTIATE_TEST_SUITE_P(Shell, TableFormatsTest, ::testing::Values("csv", "tsv", "dta", "sav"));

TEST_F(TableOpenTest, ATableCancelledOrRefusedLoadsNothing) {
    using Kind = core::Outcome::Kind;
    // Cancelled in the choice.
    ui.pickNext(writeFile("a.csv", "y,p,q\n1,2,3\n").string());
    ui.scriptDialog("Columns", {user::clickStep(cols::kCancel)});
    EXPECT_EQ(RunCommand(*main, ids::kOpen).kind, Kind::Cancelled);
    // A header that cannot be read: the box, then as cancelled.
    ui.pickNext(writeFile("b.csv", "").string());
    EXPECT_EQ(RunCommand(*main, ids::kOpen).kind, Kind::Cancelled);
    // Costs beyond a double: refused by the load, as the reader refuses them.
    const core::Outcome refused =
        openTable(writeFile("c.csv", "y,pa,pb,qa,qb\n1,1e308,1e308,1,1\n"), 2);
    EXPECT_EQ(refused.kind, Kind::Failed);
    EXPECT_EQ(shownBoxes(),
              (std::vector<std::string>{
                  "Data Error: the file is empty: it has no header row",
                  "Data Error: Observation 1 (line 2): the cost of its bundle at the prices of "
                  "observation 1 (line 2) is too large for a number, so the data cannot be "
                  "analysed"}));
    EXPECT_TRUE(core::state().szFile.empty());
    EXPECT_FALSE(core::state().ptr_TotalData);
    EXPECT_EQ(platform::findOpenDialog("Columns"), nullptr);
    press(ids::kBegin);  // nothing is loaded
    EXPECT_EQ(ui.boxes().size(), 3u);
    EXPECT_FALSE(enabled(ids::kSave));
}

// A front end that describes every file (kavrel-batch) gets Data Information for a table's
// name too.
TEST_F(TableOpenTest, ByDefaultATablesNameIsDescribedAsAnyOther) {
    setTableOpen(TableOpen::Describe);
    const auto copy = writeFile("method1.csv", readFile(kExample));
    openDescribed(copy, 1, 1, "12", "3");
    EXPECT_EQ(core::state().NumObsBuff, "12");
    EXPECT_FALSE(core::state().szFile.empty());
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

TEST_F(TableOpenTest, MemoryThatRunsOutEndsTheProgram) {
    // A thousand observations need blocks beyond the memory left.
    ui.setFreeMemory(6u << 20);
    std::string table = "y,p,q\n";
    for (int row = 1; row <= 1000; ++row)
        table += std::to_string(row) + ",1,1\n";
    const core::Outcome opened = openTable(writeFile("a.csv", table), 1);
    EXPECT_EQ(opened.kind, core::Outcome::Kind::Failed);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Fatal Error");
    EXPECT_TRUE(main->destroyed());
    EXPECT_TRUE(ui.quitPosted());
    EXPECT_EQ(platform::findOpenDialog("Columns"), nullptr);
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

}  // namespace
}  // namespace kavrel::shell
