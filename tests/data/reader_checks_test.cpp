// What the reader notes of the numbers it reads: the fields that are not wholly numbers
// (counted where they stand, the values as read), and the numbers and expenditures beyond
// a double's range, which refuse the data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "data/reader.h"
#include "tests/data/data_fixture.h"

namespace kavrel::data::testing {
namespace {

using core::state;

TEST_F(ReaderTest, FieldsReadThatAreNotNumbersAreCountedWhereTheyStand) {
    // Only the fields read count: not the skipped lines, the ignored incomplete group, the
    // label of a quantity line, the line between the blocks or the fields beyond the last
    // quantity column.
    struct Case {
        const char* name;
        std::string text;
        int skip, method, rows;
        long count, line, field;
        const char* field_text;
    };
    const std::string longLine = "1 10 20 3 4" + std::string(2036, ' ') + "7 x 7 7 7";
    const Case cases[] = {
        {"clean", kWorkedExample, 1, 1, 3, 0, 0, 0, ""},
        {"a word in a price", "Year p1 p2 q1 q2\n1 10 abc 3 4\n2 11 21 5 6\n", 1, 1, 2, 1, 2, 3,
         "abc"},
        {"CR LF, a number with a letter", "1 10 20 3 4x\r\n2 11 21 5 6\r\n", 0, 1, 2, 1, 1, 5,
         "4x"},
        {"the first of several", "a b 1 2 3\n4 5 6 7 zz\n", 0, 1, 2, 3, 1, 1, "a"},
        {"ignored fields", "1 10 20 3 4 junk\n2 11 21 5 6 x y\n", 0, 1, 2, 0, 0, 0, ""},
        {"method 2, ignored fields", "1 10 20\nQuantities\nq1 3 4 junk\n", 0, 2, 1, 0, 0, 0, ""},
        {"method 2, a quantity", "1 10 20\nQuantities\nq1 3 x\n", 0, 2, 1, 1, 3, 3, "x"},
        {"a line longer than one read", longLine + "\n", 0, 1, 2, 1, 1, 7, "x"},
        {"words for numbers", "1 nan inf infinity 2\n", 0, 1, 1, 3, 1, 2, "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        const ReadSummary summary = read(c.text, c.skip, c.method, c.rows, 2);
        EXPECT_EQ(summary.result, ReadSummary::Result::Read);
        EXPECT_EQ(summary.notNumbers.count, c.count);
        EXPECT_EQ(summary.notNumbers.line, c.line);
        EXPECT_EQ(summary.notNumbers.field, c.field);
        EXPECT_EQ(summary.notNumbers.text, c.field_text);
    }
    EXPECT_TRUE(ui.boxes().empty());  // the description dialog warns, not the reader
}

TEST_F(ReaderTest, FieldsThatAreNotNumbersKeepTheValueTheyAreReadAs) {
    const ReadSummary summary = read("1 10 abc 3 4\n2 3.7O 21 5 nan\n", 0, 1, 2, 2);
    EXPECT_EQ(totalData(), (Rows{{1, 10, 0, 3, 4}, {2, 3.7, 21, 5, 0}}));
    EXPECT_EQ(notNumbersText(summary.notNumbers),
              "Line 1, field 3: 'abc' is not a number and was read as 0 (3 such fields)");
}

TEST_F(ReaderTest, NumbersOrExpendituresBeyondADoublesRangeRefuseTheData) {
    struct Case {
        const char* name;
        const char* text;
        int skip, method, rows;
        const char* message;  // empty: read
    };
    const Case cases[] = {
        {"a price", "Year p1 p2 q1 q2\n1 1e309 2 3 4\n", 1, 1, 1,
         "Line 2, field 2: '1e309' is too large for a number (the largest is about 1.8e308), so "
         "the data cannot be analysed"},
        {"a negative quantity", "1 1 2 3 4\n2 1 2 3 -1e400\n", 0, 1, 2,
         "Line 2, field 5: '-1e400' is too large for a number (the largest is about 1.8e308), "
         "so the data cannot be analysed"},
        {"a label", "1e309 1 2 3 4\n", 0, 1, 1,
         "Line 1, field 1: '1e309' is too large for a number (the largest is about 1.8e308), so "
         "the data cannot be analysed"},
        {"its own expenditure", "Year\n1 1e308 1e308 1 1\n", 1, 1, 1,
         "Observation 1 (line 2): the cost of its bundle at the prices of observation 1 (line "
         "2) is too large for a number, so the data cannot be analysed"},
        {"another's bundle", "1 1e300 1 1e-300 0\n2 1 1 1e300 0\n", 0, 1, 2,
         "Observation 2 (line 2): the cost of its bundle at the prices of observation 1 (line "
         "1) is too large for a number, so the data cannot be analysed"},
        {"method 2", "1 1e300 1\n2 1 1\nQuantities\n1 1e-300 0\n2 1e300 0\n", 0, 2, 2,
         "Observation 2 (line 5): the cost of its bundle at the prices of observation 1 (line "
         "1) is too large for a number, so the data cannot be analysed"},
        {"large but finite", "1 1e308 0 1 0\n2 1 1 1 1\n", 0, 1, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = core::AnalysisState{};
        ui.clearRecords();
        const ReadSummary summary = read(c.text, c.skip, c.method, c.rows, 2);
        const core::AnalysisState& s = state();
        if (*c.message == '\0') {
            EXPECT_EQ(summary.result, ReadSummary::Result::Read);
            EXPECT_TRUE(ui.boxes().empty());
            continue;
        }
        EXPECT_EQ(summary.result, ReadSummary::Result::Unreadable);
        ASSERT_EQ(ui.boxes().size(), 1u);
        const auto& box = ui.boxes()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, kDataErrorCaption);
        EXPECT_EQ(box.icon, platform::Icon::Stop);
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Info");
        // Nothing is loaded, and the program goes on.
        EXPECT_TRUE(s.szFile.empty());
        EXPECT_FALSE(s.ptr_TotalData);
        EXPECT_FALSE(s.ptr_Expenditure);
        EXPECT_EQ(s.NumObs, 0);
        EXPECT_EQ(s.NumObsBuff, "");
        EXPECT_TRUE(mainMessages().empty());
    }
}

}  // namespace
}  // namespace kavrel::data::testing
