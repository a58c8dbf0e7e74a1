// How the reader splits lines into fields and fields into numbers: separators, line ends,
// the group rule of the first block, long lines and fields that are not plain numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "tests/data/data_fixture.h"

namespace kavrel::data::testing {
namespace {

using core::state;

struct Layout {
    const char* name;
    const char* separator;  // between two numbers
    const char* before;     // at the start of each data line
    const char* after;      // between the last number and the line break
    const char* lineEnd;
    bool lastLineEnds;
};

// The worked example with its data lines written in this layout.
std::string exampleIn(const Layout& layout) {
    const std::vector<std::vector<const char*>> lines = {
        {"1", "10", "20", "3", "4"}, {"2", "11", "21", "5", "6"}, {"3", "12", "22", "7", "8"}};
    std::string text = std::string("Year p1 p2 q1 q2") + layout.lineEnd;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        text += layout.before;
        for (std::size_t f = 0; f < lines[l].size(); ++f)
            text += std::string(f ? layout.separator : "") + lines[l][f];
        text += layout.after;
        if (l + 1 < lines.size() || layout.lastLineEnds)
            text += layout.lineEnd;
    }
    return text;
}

TEST_F(ReaderTest, EverySeparatorAndLineEndGivesTheSameMatrices) {
    const Layout layouts[] = {
        {"spaces", " ", "", "", "\n", true},
        {"commas", ",", "", "", "\n", true},
        {"tabs", "\t", "", "", "\n", true},
        {"comma and space", ", ", "", "", "\n", true},
        {"mixed runs", " ,\t, ", "", "", "\n", true},
        {"leading separators", " ", " \t,", "", "\n", true},
        {"trailing separator", " ", "", " ", "\n", true},
        {"trailing comma", ",", "", ",", "\n", true},
        {"CR LF", " ", "", "", "\r\n", true},
        {"CR LF after a separator", "\t", "", "\t", "\r\n", true},
        {"no line break at the end", " ", "", "", "\n", false},
        {"CR LF, no line break at the end", ", ", "", "", "\r\n", false},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        state() = core::AnalysisState{};
        read(exampleIn(layout), 1, 1, 3, 2);
        EXPECT_EQ(totalData(), kExampleTotalData);
        EXPECT_EQ(expenditure(), kExampleExpenditure);
        EXPECT_EQ(state().NumObs, 3);
    }
}

TEST_F(ReaderTest, TheFirstBlockKeepsTheLastCompleteGroupOfALine) {
    // Two goods: groups of five fields.
    struct Case {
        const char* line;
        std::vector<double> row;
    };
    const Case cases[] = {
        {"1 10 20 3 4 5 11 21 3 9", {5, 11, 21, 3, 9}},
        {"1 10 20 3 4 5 11 21 3 9 6 12 22 3 8 7", {6, 12, 22, 3, 8}},
        {"1 10 20 3 4 5 11", {1, 10, 20, 3, 4}},  // the incomplete group is ignored
        {"1 2 3 4 5 6 7 8 9 ", {1, 2, 3, 4, 5}},  // the line break is no tenth field
        {"1 10 20", {1, 10, 20, 0, 0}},           // fewer fields fill the first cells
        {"", {0, 0, 0, 0, 0}},                    // only a line break
        {" ,\t ", {0, 0, 0, 0, 0}},               // only separators
    };
    std::string text;
    Rows expected;
    for (const Case& c : cases) {
        text += std::string(c.line) + "\n";
        expected.push_back(c.row);
    }
    read(text, 0, 1, static_cast<int>(expected.size()), 2);
    EXPECT_EQ(totalData(), expected);
    EXPECT_EQ(state().NumObs, static_cast<double>(expected.size()));  // every line counts
}

TEST_F(ReaderTest, FieldsGiveTheirDecimalPrefix) {
    read(
        "12abc -1.5e2 xyz 3.5kg 1e+\n"
        ".5 -.5e-1 +7 - 0x1A\n"
        "nan INF e5 1.5E3 4.\n"
        "3,5 2.5e 1\t\t\t-0\n",
        0, 1, 4, 2);
    EXPECT_EQ(
        totalData(),
        (Rows{
            {12, -150, 0, 3.5, 1}, {0.5, -0.05, 7, 0, 0}, {0, 0, 0, 1500, 4}, {3, 5, 2.5, 1, 0}}));
}

TEST_F(ReaderTest, EachReadOfAtMost2047CharactersCountsAsALine) {
    struct Case {
        const char* name;
        std::string text;
        int skip;
        Rows rows;
    };
    // The first 2,047 characters of the header are the skipped line; the rest of it is
    // the first data line.
    std::string header = std::string(2047, 'h') + "9 1 2 3 4";
    header.resize(3000, ' ');
    // A data line of more than 2,047 characters gives two rows.
    std::string longLine = "1 10 20 3 4" + std::string(2036, ' ') + "7 7 7 7 7";
    const Case cases[] = {
        {"long header",
         header + "\n2 11 21 5 6\n3 12 22 7 8\n",
         1,
         {{9, 1, 2, 3, 4}, {2, 11, 21, 5, 6}, {3, 12, 22, 7, 8}}},
        {"long data line",
         longLine + "\n2 11 21 5 6\n",
         0,
         {{1, 10, 20, 3, 4}, {7, 7, 7, 7, 7}, {2, 11, 21, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        read(c.text, c.skip, 1, 3, 2);
        EXPECT_EQ(totalData(), c.rows);
    }
}

}  // namespace
}  // namespace kavrel::data::testing
