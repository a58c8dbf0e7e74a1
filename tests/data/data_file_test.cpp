// The reader without windows (what the scripting packages read through) against the Open
// command's reader, and a table's observations loaded as the data.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/analysis_state.h"
#include "data/info_dialog.h"
#include "data/reader.h"
#include "data/table_file.h"
#include "tests/data/data_fixture.h"

namespace kavrel::data::testing {
namespace {

using core::state;

// The rows of a file read without windows, as the total data holds them.
Rows rowsOfFile(const DataFile& file) {
    Rows rows;
    const auto goods = static_cast<std::size_t>(file.goods);
    for (std::size_t r = 0; r < file.labels.size(); ++r) {
        std::vector<double> row{file.labels[r]};
        row.insert(row.end(), file.prices.begin() + r * goods,
                   file.prices.begin() + (r + 1) * goods);
        row.insert(row.end(), file.quantities.begin() + r * goods,
                   file.quantities.begin() + (r + 1) * goods);
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST_F(ReaderTest, AFileReadWithoutWindowsHoldsWhatTheOpenCommandLoads) {
    struct Case {
        const char* name;
        std::string text;
        int skip, method, rows;
    };
    const Case cases[] = {
        {"method 1", kWorkedExample, 1, 1, 3},
        {"method 2", "1 10 20\n2 11 21\nQuantities\nq1 3 4\nq2 5 6\n", 0, 2, 2},
        {"fewer lines than rows", "1 10 20 3 4\n", 0, 1, 3},
        {"fields that are not numbers", "1 10 abc 3 4\n2 3.7O 21 5 nan\n", 0, 1, 2},
        {"no number at all", "a b c d e\n", 0, 1, 1},
        {"groups on a line", "1 10 20 3 4 2 11 21 5 6 9\n", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        const ReadSummary summary = read(c.text, c.skip, c.method, c.rows, 2);
        ASSERT_EQ(summary.result, ReadSummary::Result::Read);
        auto file = readDataFile(state().szFile, Description{c.skip, c.method, c.rows, 2, 2});
        ASSERT_TRUE(std::holds_alternative<DataFile>(file));
        const DataFile& data = std::get<DataFile>(file);
        EXPECT_EQ(rowsOfFile(data), totalData());
        EXPECT_EQ(data.lines.observationLines, summary.observationLines);
        EXPECT_EQ(data.lines.anyNumber, summary.anyNumber);
        EXPECT_EQ(notNumbersText(data.lines.notNumbers), notNumbersText(summary.notNumbers));
    }
}

// A file that holds fewer lines than the description's rows is read as described and
// warned of: in Method 2 the shorter of its two blocks counts, whichever it is.
TEST_F(ReaderTest, AFileShorterThanItsDescriptionIsWarnedOf) {
    const std::string prices = "1 10 20\n2 11 21\n3 12 22\nQuantities\n";
    struct Case {
        const char* name;
        std::string text;
        int skip, method, rows;
        long lines;
    };
    const Case cases[] = {
        {"method 2, whole", prices + "7 3 4\n8 5 6\n9 7 8\n", 0, 2, 3, 3},
        {"method 2, short of quantity lines", prices + "7 3 4\n", 0, 2, 3, 1},
        {"method 2, ending in the prices", "1 10 20\n2 11 21\n", 0, 2, 3, 0},
        {"method 1, short", kWorkedExample, 1, 1, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        const ReadSummary summary = read(c.text, c.skip, c.method, c.rows, 2);
        ASSERT_EQ(summary.result, ReadSummary::Result::Read);
        EXPECT_EQ(summary.observationLines, c.lines);
        std::vector<std::string> warnings;
        if (c.lines < c.rows)
            warnings.push_back("the description asks for " + std::to_string(c.rows) +
                               " observations, the file holds lines for " +
                               std::to_string(c.lines) + "; the missing ones are zeros");
        EXPECT_EQ(descriptionWarnings(summary.observationLines, summary.anyNumber, c.rows),
                  warnings);
        auto file = readDataFile(state().szFile, Description{c.skip, c.method, c.rows, 2, 2});
        ASSERT_TRUE(std::holds_alternative<DataFile>(file));
        EXPECT_EQ(findingsOf(std::get<DataFile>(file)), warnings);
    }
}

TEST_F(ReaderTest, AFileReadWithoutWindowsGivesTheReadersTextsForWhatItCannotRead) {
    using Kind = DataFileError::Kind;
    const std::string good = writeFile("good.txt", "1 10 20 3 4\n").string();
    const std::string huge = writeFile("huge.txt", "1 10 1e309 3 4\n").string();
    struct Case {
        const char* name;
        std::string path;
        Description description;
        Kind kind;
        std::string text;
    };
    const Case cases[] = {
        {"no observation", good, {0, 1, 0, 2, 2}, Kind::Described, kIncompleteText},
        {"prices and quantities not as many",
         good,
         {0, 1, 1, 2, 3},
         Kind::Described,
         kIncompleteText},
        {"skip beyond the choices", good, {8, 1, 1, 2, 2}, Kind::Described, kIncompleteText},
        {"no method", good, {0, 3, 1, 2, 2}, Kind::Described, kIncompleteText},
        {"a missing file",
         good + ".gone",
         {0, 1, 1, 2, 2},
         Kind::Unreadable,
         std::string(kReadErrorCause)},
        {"a directory",
         dir.string(),
         {0, 1, 1, 2, 2},
         Kind::Unreadable,
         std::string(kReadErrorCause)},
        {"a number too large",
         huge,
         {0, 1, 1, 2, 2},
         Kind::Refused,
         "Line 1, field 3: '1e309' is too large for a number (the largest is about 1.8e308), so "
         "the data cannot be analysed"},
        {"more than memory holds",
         good,
         {0, 1, 1L << 40, 1L << 20, 1L << 20},
         Kind::NoMemory,
         core::kNotEnoughMemoryText},
        {"more values than addresses",
         good,
         {0, 1, 1L << 40, 1L << 40, 1L << 40},
         Kind::NoMemory,
         core::kNotEnoughMemoryText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = readDataFile(c.path, c.description);
        ASSERT_TRUE(std::holds_alternative<DataFileError>(file));
        EXPECT_EQ(std::get<DataFileError>(file).kind, c.kind);
        EXPECT_EQ(std::get<DataFileError>(file).text, c.text);
    }
    EXPECT_TRUE(ui.boxes().empty());
    // The box's text without the program's end, which a front end that goes on does not tell.
    EXPECT_EQ(kReadErrorCause,
              "An error has occured reading this file. Either it doesn't exist or it is an "
              "incompatible format.");
}

Table tableOf(const std::string& csv) {
    auto table = readTable(csv, TableFormat::Csv, {"year", {"p1", "p2"}, {"q1", "q2"}, ""});
    EXPECT_TRUE(std::holds_alternative<Table>(table));
    return std::get<Table>(std::move(table));
}

TEST_F(ReaderTest, ATableLoadsAsTheSameObservationsInAMethod1File) {
    read(kWorkedExample, 1, 1, 3, 2);
    const Rows textData = totalData();
    const Rows textExpenditure = expenditure();
    const std::string textCount = state().NumObsBuff;

    state() = core::AnalysisState{};
    Table table = tableOf("q2,q1,year,p1,p2\n4,3,1,10,20\n6,5,2,11,21\n8,7,3,12,22\n");
    const ReadSummary loaded = LoadTable(*dialog, table);
    const core::AnalysisState& s = state();
    EXPECT_EQ(loaded.result, ReadSummary::Result::Read);
    EXPECT_EQ(loaded.observationLines, 3);
    EXPECT_TRUE(loaded.anyNumber);
    EXPECT_EQ(totalData(), textData);
    EXPECT_EQ(expenditure(), textExpenditure);
    EXPECT_EQ(s.NumObsBuff, textCount);
    EXPECT_EQ(s.NumObs, 3);
    EXPECT_EQ(s.Method, 1);
    EXPECT_EQ(s.LinesSkip, 0);
    EXPECT_EQ(s.szrowsBuff, "3");
    EXPECT_EQ(s.szcolumnsPBuff, "2");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ReaderTest, ATableIsRefusedWhereTheAnalysisCannotHoldIt) {
    struct Case {
        const char* name;
        Table table;
        std::string message;
    };
    Table tall;
    tall.goods = 2;
    tall.labels.assign(32768, 1);
    tall.prices.assign(2 * 32768, 1);
    tall.quantities.assign(2 * 32768, 1);
    tall.lines.assign(32768, 1);
    const Case cases[] = {
        // The lines are the table's own: the header is line 1.
        {"a cost too large", tableOf("year,p1,p2,q1,q2\n1,1e300,1,1e-300,0\n2,1,1,1e300,0\n"),
         "Observation 2 (line 3): the cost of its bundle at the prices of observation 1 (line "
         "2) is too large for a number, so the data cannot be analysed"},
        {"more rows than a description holds", tall,
         "The table holds 32768 observations and 2 goods; Kavrel analyses at most 32767 of "
         "each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        state().szFile = "table.csv";
        ui.clearRecords();
        EXPECT_EQ(LoadTable(*dialog, c.table).result, ReadSummary::Result::Unreadable);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, c.message);
        EXPECT_EQ(ui.boxes()[0].caption, kDataErrorCaption);
        EXPECT_TRUE(state().szFile.empty());
        EXPECT_FALSE(state().ptr_TotalData);
    }
}

}  // namespace
}  // namespace kavrel::data::testing
