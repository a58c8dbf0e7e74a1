// The number of a field against core::atof, the rule it must give to the bit, and the
// fields of a line as the reader and the panel file split them.
#include "data/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace kavrel::data {
namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NumberOfField, GivesAtofsValueAndWhetherTheNumberIsTheWholeField) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;
        double value;
        bool whole;
    };
    const Case cases[] = {
        {"12", 12, true},
        {"-1.5e2", -150, true},
        {"+7", 7, true},
        {".5", 0.5, true},
        {"-.5e-1", -0.05, true},
        {"4.", 4, true},
        {"1E+05", 1e5, true},
        {"-0", -0.0, true},
        {"007", 7, true},
        {"1e309", inf, true},
        {"-1e400", -inf, true},
        {"1e-400", 0, true},
        {"4.9e-324", 4.9e-324, true},
        {"abc", 0, false},
        {"3.7O", 3.7, false},
        {"12abc", 12, false},
        {"1e+", 1, false},
        {"2.5e", 2.5, false},
        {"-", 0, false},
        {"+", 0, false},
        {".", 0, false},
        {"-.", 0, false},
        {"0x1A", 0, false},
        {"nan", 0, false},
        {"inf", 0, false},
        {"-inf", 0, false},
        {"infinity", 0, false},
        {"INF", 0, false},
        {"e5", 0, false},
        {"1.2.3", 1.2, false},
        {"1e5x", 1e5, false},
        {"1e999x", inf, false},
        {"--1", 0, false},
        {"1-", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldNumber number = numberOfField(c.field);
        EXPECT_TRUE(sameBits(number.value, c.value)) << number.value;
        EXPECT_TRUE(sameBits(number.value, core::atof(c.field)));
        EXPECT_EQ(number.whole, c.whole);
    }
}

// The fast path must round as atof does: random doubles in their shortest and 17-digit
// forms, and random digit strings longer than a double holds.
TEST(NumberOfField, AgreesWithAtofToTheBitOnRandomNumbers) {
    std::mt19937_64 random(20261224);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> digit(0, 9), length(1, 40), exponent(-330, 330);
    long mismatches = 0;
    for (int k = 0; k < 20000; ++k) {
        std::uint64_t pattern = bits(random);
        double value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        std::vector<std::string> texts;
        if (std::isfinite(value))
            texts = {core::shortestForm(value), core::format("%.17g", value)};
        std::string digits;
        for (int d = length(random); d > 0; --d)
            digits += static_cast<char>('0' + digit(random));
        texts.push_back(digits);
        texts.push_back(digits.substr(0, digits.size() / 2) + "." +
                        digits.substr(digits.size() / 2));
        texts.push_back(digits + "e" + std::to_string(exponent(random)));
        for (const std::string& text : texts) {
            const FieldNumber number = numberOfField(text);
            mismatches += !sameBits(number.value, core::atof(text)) || !number.whole;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FieldsOf, SplitAtSeparatorsAndDropTheLineBreakAtTheEnd) {
    using Fields = std::vector<std::string_view>;
    struct Case {
        const char* line;
        Fields fields;
    };
    const Case cases[] = {
        {"1 2\t3,4\n", {"1", "2", "3", "4"}},
        {" ,\t1 ,, 2 \r\n", {"1", "2"}},
        {"a 1\r", {"a", "1"}},
        {"1 \r\n", {"1"}},  // what follows a trailing separator is no field
        {"\n", {}},
        {"", {}},
        {"1\r2 3", {"1\r2", "3"}},  // a CR inside a field stays in it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(fieldsOf(c.line), c.fields);
        EXPECT_EQ(forEachField(c.line, [](std::string_view) {}), c.fields.size());
    }
}

TEST(NotNumbers, TheFirstIsKeptAndLaterPartsAddTheirCount) {
    NotNumbers none;
    EXPECT_EQ(notNumbersText(none), "");

    NotNumbers first;
    first.note(5, 2, "abc", 0);
    EXPECT_EQ(notNumbersText(first),
              "Line 5, field 2: 'abc' is not a number and was read as 0 (1 such field)");
    first.note(9, 1, "x", 0);
    NotNumbers later;
    later.note(20, 3, "3.7O", 3.7);
    first.join(later);
    EXPECT_EQ(notNumbersText(first),
              "Line 5, field 2: 'abc' is not a number and was read as 0 (3 such fields)");
    none.join(later);
    none.join(NotNumbers{});
    EXPECT_EQ(notNumbersText(none),
              "Line 20, field 3: '3.7O' is not a number and was read as 3.7 (1 such field)");

    NotNumbers huge;
    huge.note(1, 1, "1e999x", std::numeric_limits<double>::infinity());
    EXPECT_EQ(notNumbersText(huge),
              "Line 1, field 1: '1e999x' is not a number and was read as inf (1 such field)");
}

}  // namespace
}  // namespace kavrel::data
