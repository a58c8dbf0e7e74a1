// The expression parser: precedence and its odd rules, the 16-bit integers of % and ^,
// variables and the one assignment, the error messages in order, and tokens of any length.
#include "calc/parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/shell_values.h"
#include "platform/services.h"
#include "resources/calc_dialog.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::calc {
namespace {

using testing::HeadlessTest;
using testing::PlatformTest;

// The texts of the boxes shown so far, in order.
std::vector<std::string> messages(const platform::headless::HeadlessPlatform& ui) {
    std::vector<std::string> texts;
    for (const auto& box : ui.boxes())
        texts.push_back(box.text);
    return texts;
}

struct ParseCase {
    const char* text;
    double value;
    std::vector<std::string> messages;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParserCases : public HeadlessTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParserCases, ValueAndMessagesInOrder) {
    const ParseCase& c = GetParam();
    double value = parser().eval_exp(c.text);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(messages(ui), c.messages);
}

const std::vector<std::string> none;
const std::vector<std::string> syntax = {"Syntax error"};
const std::vector<std::string> unbalanced = {"Unbalanced Parenthesis"};
const std::vector<std::string> empty = {"No expression present"};
const std::vector<std::string> byZero = {"Division by zero"};

INSTANTIATE_TEST_SUITE_P(
    Precedence, ParserCases,
    ::testing::Values(ParseCase{"2+3*4", 14, none}, ParseCase{"(2+3)*4", 20, none},
                      ParseCase{"10-4-3", 3, none}, ParseCase{"8/4/2", 1, none},
                      ParseCase{"((1+2)*(3+4))", 21, none}, ParseCase{"+3", 3, none},
                      ParseCase{"-(2+3)*2", -10, none}, ParseCase{" 2 + 3 ", 5, none},
                      ParseCase{"2+3\t", 5, none}, ParseCase{"\n2\n+\n3", 5, none}));

// ^ takes the exponent as a 16-bit integer and gives back the base for k <= 1.
INSTANTIATE_TEST_SUITE_P(Power, ParserCases,
                         ::testing::Values(ParseCase{"2^3^2", 512, none},
                                           ParseCase{"-2^2", 4, none}, ParseCase{"2^0", 1, none},
                                           ParseCase{"0^0", 1, none}, ParseCase{"2^3.9", 8, none},
                                           ParseCase{"2^-1", 2, none}, ParseCase{"2^0.5", 2, none},
                                           ParseCase{"3^1", 3, none},
                                           ParseCase{"2^65538", 4, none},  // low word 2
                                           ParseCase{"2^1e10", 2, none},   // low word -7168
                                           ParseCase{"1^32767", 1, none},
                                           ParseCase{"2*3^2", 18, none}));

// % works on the 16-bit integers of its operands; the remainder has the dividend's sign.
INSTANTIATE_TEST_SUITE_P(Remainder, ParserCases,
                         ::testing::Values(ParseCase{"7%3", 1, none}, ParseCase{"-7%3", -1, none},
                                           ParseCase{"7%-3", 1, none},
                                           ParseCase{"7.9%2.5", 1, none},
                                           ParseCase{"70000%7", 5, none},  // 70000 is 4464
                                           ParseCase{"-32768%-1", 0, none},
                                           ParseCase{"2*7%4", 2, none}));

INSTANTIATE_TEST_SUITE_P(
    DivisionByZero, ParserCases,
    ::testing::Values(ParseCase{"1/0", 0, byZero}, ParseCase{"5/(2-2)", 0, byZero},
                      ParseCase{"1+4/0", 1, byZero}, ParseCase{"5%0", 0, byZero},
                      ParseCase{"5%0.5", 0, byZero}, ParseCase{"5%65536", 0, byZero},
                      ParseCase{"5%1e400", 0, byZero}, ParseCase{"0/0", 0, byZero}));

INSTANTIATE_TEST_SUITE_P(Variables, ParserCases,
                         ::testing::Values(ParseCase{"x=4", 4, none}, ParseCase{"x", 0, none},
                                           ParseCase{"x=x+1", 1, none}, ParseCase{"X+x", 0, none},
                                           ParseCase{"alpha=2", 2, none},
                                           ParseCase{"x = 3", 3, none}, ParseCase{"b+1", 1, none},
                                           ParseCase{"q=(2+3)*2", 10, none},
                                           ParseCase{"a=b=3", 0, syntax},
                                           ParseCase{"2+x=3", 2, syntax},
                                           ParseCase{"x 3", 0, syntax}));

INSTANTIATE_TEST_SUITE_P(Numbers, ParserCases,
                         ::testing::Values(ParseCase{"0.5", 0.5, none}, ParseCase{".5", 0, empty},
                                           ParseCase{"1e5", 100000, none},
                                           ParseCase{"1e-5", -4, none},  // 1e, minus, 5
                                           ParseCase{"2.5.7", 2.5, none},
                                           ParseCase{"3abc", 3, none}));

INSTANTIATE_TEST_SUITE_P(
    Errors, ParserCases,
    ::testing::Values(ParseCase{"", 0, empty}, ParseCase{" \t\n", 0, empty},
                      ParseCase{"$2", 0, empty}, ParseCase{"2 3", 2, syntax},
                      ParseCase{"3(4)", 3, syntax}, ParseCase{"(2+3", 5, unbalanced},
                      ParseCase{"((2)", 2, unbalanced}, ParseCase{"--2", -2, syntax},
                      ParseCase{"2+", 2, syntax}, ParseCase{"2**3", 0, syntax},
                      ParseCase{"()", 0, syntax}, ParseCase{"2)", 2, syntax},
                      // A character that starts no token is left over as well.
                      ParseCase{"2 $", 2, syntax},
                      ParseCase{"(x=3)", 0, {"Unbalanced Parenthesis", "Syntax error"}},
                      ParseCase{"(2+", 2, {"Syntax error", "Unbalanced Parenthesis"}},
                      ParseCase{"1/0 2", 0, {"Division by zero", "Syntax error"}}));

// Nesting as deep as the limit evaluates; deeper is one syntax error and 0, however deep.
TEST_F(HeadlessTest, NestingBeyondTheLimitIsOneSyntaxError) {
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "1" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    std::string powers;
    for (int i = 0; i < 10000; ++i)
        powers += "1^";
    powers += "1";
    struct Case {
        std::string text;
        double value;
        std::vector<std::string> messages;
    } cases[] = {
        {nested(parser::kMaxDepth), 1, none},
        {nested(parser::kMaxDepth + 1), 0, syntax},
        {nested(100000), 0, syntax},
        {powers, 0, syntax},
    };
    for (const Case& c : cases) {
        ui.clearRecords();
        EXPECT_EQ(parser().eval_exp(c.text.c_str()), c.value) << c.text.size();
        EXPECT_EQ(messages(ui), c.messages) << c.text.size();
    }
}

TEST(LowWord, TruncatesAndKeepsTheLowSixteenBitsOfAnyDouble) {
    const struct {
        double value;
        int word;
    } cases[] = {
        {0, 0},
        {-1.9, -1},
        {32767.9, 32767},
        {32768, -32768},
        {-32769, 32767},
        {65535, -1},
        {65536.0 * 3 + 5, 5},
        {1e15 + 5, -32763},
        {1e300, 0},
        {-1e300, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lowWord(c.value), c.word) << c.value;
}

class ParserTest : public HeadlessTest {};

TEST_F(ParserTest, AnErrorIsAnExclamationBoxAfterABeepAndGivesTheFocusToTheMainWindow) {
    parser().eval_exp("2+3");
    EXPECT_EQ(ui.focusedWindow(), nullptr);
    parser().eval_exp("(1");
    ASSERT_EQ(ui.boxes().size(), 1u);
    const auto& box = ui.boxes()[0];
    EXPECT_EQ(box.caption, "Expression Error");
    EXPECT_EQ(box.icon, platform::Icon::Exclamation);
    EXPECT_EQ(box.beepsBefore, 1);
    EXPECT_EQ(box.ownerName, "Kavrel");  // no calculator open: the main window
    EXPECT_EQ(ui.focusedWindow(), main);
}

TEST_F(ParserTest, TheOpenCalculatorOwnsTheBoxAndGetsTheFocusBack) {
    platform::Window* calc = platform::createModelessDialog(
        resources::CalcTemplate(), main,
        [](platform::Window&, unsigned, std::uintptr_t, std::intptr_t) { return false; });
    core::hCalcBox = calc;
    parser().eval_exp("1/0");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].ownerName, "Calc");
    // Typing goes on in the calculator's display, not in the main window.
    EXPECT_EQ(ui.focusedWindow(), calc);
    EXPECT_EQ(calc->focus(), resources::calcbox::kDisplay);
    core::hCalcBox = nullptr;
    platform::destroyWindow(*calc);
}

TEST_F(ParserTest, VariablesLastAsLongAsTheParserAndOnlyTheirInitialCounts) {
    parser p;
    EXPECT_EQ(p.eval_exp("alpha=2"), 2);
    EXPECT_EQ(p.eval_exp("A*3"), 6);
    EXPECT_EQ(p.eval_exp("zeta=7"), 7);
    EXPECT_EQ(p.eval_exp("z+Zulu"), 14);
    EXPECT_EQ(parser().eval_exp("a"), 0);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ParserTest, TokensOfAnyLengthAreReadWhole) {
    std::string digits = "1" + std::string(199, '0');
    EXPECT_EQ(parser().eval_exp((digits + "+1").c_str()), 1e199);
    std::string name(100, 'q');
    parser p;
    EXPECT_EQ(p.eval_exp((name + "=5").c_str()), 5);
    EXPECT_EQ(p.eval_exp((name + "*Q").c_str()), 25);
    // A long variable followed by a long number: the putback restores the whole number.
    EXPECT_EQ(p.eval_exp((name + " " + digits).c_str()), 5);
    EXPECT_EQ(messages(ui), syntax);
}

TEST(ParserWithoutWindows, AnErrorWithNoMainWindowHasNoOwnerAndMovesNoFocus) {
    platform::headless::HeadlessPlatform ui;
    platform::install(&ui);
    EXPECT_EQ(parser().eval_exp(""), 0);
    platform::install(nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].ownerName, "");
    EXPECT_EQ(ui.focusedWindow(), nullptr);
}

}  // namespace
}  // namespace kavrel::calc
