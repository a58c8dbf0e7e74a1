// The calculator's "=" and function buttons: the history rule, the 5-digit results, the
// domain tests (naming the text as typed), parse errors and the exponential's overflow.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/calc/calc_fixture.h"

namespace kavrel::calc {
namespace {

struct EvaluationCase {
    const char* typed;
    int button;
    const char* display;             // the display afterwards
    std::vector<std::string> boxes;  // "Caption: text"
};

void PrintTo(const EvaluationCase& c, std::ostream* out) {
    *out << '"' << c.typed << "\" then " << c.button;
}

class EvaluationCases : public CalculatorTest,
                        public ::testing::WithParamInterface<EvaluationCase> {};

TEST_P(EvaluationCases, DisplayAndMessages) {
    const EvaluationCase& c = GetParam();
    type(c.typed);
    press({c.button});
    EXPECT_EQ(display(), c.display);
    EXPECT_EQ(shownBoxes(), c.boxes);
    EXPECT_EQ(history(), std::vector<std::string>{c.typed});
}

const std::vector<std::string> none;

std::vector<std::string> refused(const std::string& text, const std::string& function) {
    return {"Domain Error: " + text + " is not a valid number for " + function};
}

INSTANTIATE_TEST_SUITE_P(
    Results, EvaluationCases,
    ::testing::Values(EvaluationCase{"1", ids::kSin, "0.84147", none},
                      EvaluationCase{"1", ids::kCos, "0.5403", none},
                      EvaluationCase{"1", ids::kAtan, "0.7854", none},
                      EvaluationCase{"1", ids::kAsin, "1.5708", none},
                      EvaluationCase{"0", ids::kAcos, "1.5708", none},
                      EvaluationCase{"1.5707963", ids::kTan, "3.7321e+07", none},
                      EvaluationCase{"2/3", ids::kEquals, "0.66667", none},
                      EvaluationCase{"123456", ids::kEquals, "1.2346e+05", none},
                      EvaluationCase{"0", ids::kSqrt, "0", none},
                      EvaluationCase{"2", ids::kSqrt, "1.4142", none},
                      EvaluationCase{"1", ids::kLn, "0", none},
                      EvaluationCase{"1000", ids::kLn10, "3", none},
                      EvaluationCase{"1", ids::kExp, "2.7183", none},
                      EvaluationCase{"709", ids::kExp, "8.2184e+307", none},
                      EvaluationCase{"-2.5", ids::kFloor, "-3", none},
                      EvaluationCase{"-2.5", ids::kCeil, "-2", none},
                      EvaluationCase{"a=5", ids::kEquals, "5", none},
                      EvaluationCase{"1e-5", ids::kEquals, "-4", none}));

// A refused argument keeps the display text; the message names the text, not its value.
INSTANTIATE_TEST_SUITE_P(
    DomainErrors, EvaluationCases,
    ::testing::Values(EvaluationCase{"90", ids::kTan, "90", refused("90", "tan")},
                      EvaluationCase{"-90", ids::kTan, "-90", refused("-90", "tan")},
                      EvaluationCase{"1.0001", ids::kAsin, "1.0001", refused("1.0001", "asin")},
                      EvaluationCase{"-1.0001", ids::kAcos, "-1.0001", refused("-1.0001", "acos")},
                      EvaluationCase{"4*2", ids::kAsin, "4*2", refused("4*2", "asin")},
                      EvaluationCase{"-1", ids::kSqrt, "-1", refused("-1", "sqrt")},
                      EvaluationCase{"0", ids::kLn, "0", refused("0", "ln")},
                      EvaluationCase{"0", ids::kLn10, "0", refused("0", "ln10")},
                      EvaluationCase{"-3", ids::kLn10, "-3", refused("-3", "ln10")},
                      EvaluationCase{"5-5", ids::kLn, "5-5", refused("5-5", "ln")}));

TEST_F(CalculatorTest, ADomainErrorIsAnInformationBoxOwnedByTheCalculatorAfterABeep) {
    type("90");
    press({ids::kTan});
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Information);
    EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
    EXPECT_EQ(ui.boxes()[0].ownerName, "Calc");
}

TEST_F(CalculatorTest, EqualsOnAnEmptyDisplayShowsZeroAndKeepsTheEmptyTextInAnEmptyHistory) {
    press({ids::kEquals});
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"Expression Error: No expression present"});
    EXPECT_EQ(ui.boxes()[0].ownerName, "Calc");
    EXPECT_EQ(ui.focusedWindow(), calc);
    EXPECT_EQ(calc->focus(), ids::kDisplay);
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(history(), std::vector<std::string>{""});
}

TEST_F(CalculatorTest, TheEmptyTextIsNotAddedOnceTheHistoryHasAnEntry) {
    press({ids::kFive, ids::kEquals, ids::kClear, ids::kEquals});
    EXPECT_EQ(history(), std::vector<std::string>{"5"});
    EXPECT_EQ(display(), "0");
}

TEST_F(CalculatorTest, TheHistoryHoldsTheEvaluatedTextsNotTheirResults) {
    press({ids::kOne, ids::kPlus, ids::kTwo, ids::kEquals});
    EXPECT_EQ(display(), "3");
    EXPECT_EQ(history(), std::vector<std::string>{"1+2"});
    press({ids::kEquals});
    EXPECT_EQ(display(), "3");
    EXPECT_EQ(history(), (std::vector<std::string>{"1+2", "3"}));
}

TEST_F(CalculatorTest, ATextIsNotAddedWhenAnEntryBeginsWithItRegardlessOfCase) {
    type("123");
    press({ids::kEquals});
    type("12");
    press({ids::kEquals});
    type("Alpha=2");
    press({ids::kEquals});
    type("ALPH");
    press({ids::kEquals});
    EXPECT_EQ(history(), (std::vector<std::string>{"123", "Alpha=2"}));
    // Only a text that an entry begins with is left out, not one that begins with an entry.
    type("1234");
    press({ids::kEquals});
    EXPECT_EQ(history(), (std::vector<std::string>{"123", "Alpha=2", "1234"}));
}

TEST_F(CalculatorTest, VariablesDoNotSurviveFromOneCommandToTheNext) {
    type("a=5");
    press({ids::kEquals});
    EXPECT_EQ(display(), "5");
    type("a*2");
    press({ids::kEquals});
    EXPECT_EQ(display(), "0");
}

// The person goes on typing where they typed: the focus is back on the display, not on the
// main window (whose mnemonics the letters would press).
TEST_F(CalculatorTest, AParseErrorGivesTheFocusBackToTheDisplayAndShowsTheValue) {
    type("(2+3");
    calc->setFocus(ids::kSqrt);  // as the click on the button moves it
    press({ids::kSqrt});
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"Expression Error: Unbalanced Parenthesis"});
    EXPECT_EQ(ui.focusedWindow(), calc);
    EXPECT_EQ(calc->focus(), ids::kDisplay);
    EXPECT_EQ(display(), "2.2361");
}

TEST_F(CalculatorTest, DivisionByZeroIsReportedAndShowsZero) {
    type("7%0.5");
    press({ids::kEquals});
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"Expression Error: Division by zero"});
    EXPECT_EQ(display(), "0");
}

TEST_F(CalculatorTest, AnExponentialTooLargeShowsTheLargestDoubleAfterOneNotice) {
    type("1000");
    press({ids::kExp});
    EXPECT_EQ(display(), "1.7977e+308");
    ASSERT_EQ(ui.boxes().size(), 1u);
    const auto& box = ui.boxes()[0];
    EXPECT_EQ(box.caption, "Calculator");
    EXPECT_EQ(box.icon, platform::Icon::Information);
    EXPECT_EQ(box.ownerName, "Calc");
    EXPECT_EQ(box.beepsBefore, 0);
    EXPECT_NE(box.text.find("1000"), std::string::npos) << box.text;

    // The next exponential that fits brings no notice.
    type("1");
    press({ids::kExp});
    EXPECT_EQ(display(), "2.7183");
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(CalculatorTest, TheExponentialOfAnInfiniteArgumentIsHeldAtTheLargestDoubleToo) {
    type("1e400");
    press({ids::kExp});
    EXPECT_EQ(display(), "1.7977e+308");
    EXPECT_EQ(ui.boxes().size(), 1u);
}

}  // namespace
}  // namespace kavrel::calc
