/*
 * Checks the conversions between numbers and text in both directions. The digit, fixed and
 * shortest forms are compared character by character with printf-style formatting or
 * std::to_chars, over chosen edge values and a repeatable set of random ones, so that their fast
 * paths cannot drift from the reference. Counts and the two readers, atof and atoi, are checked
 * against tables of expected results.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace kavrel::core {
namespace {

// The digits are significant digits, not decimals. The exponent form begins once the decimal
// exponent reaches that number: with 2 digits, 99 stays as it is and 100 becomes 1e+02.
TEST(DigitForm, MatchesTheGConversion) {
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {0.95, 4, "0.95"},
        {2.0 / 3.0, 4, "0.6667"},
        {100000, 4, "1e+05"},
        {1, 4, "1"},
        {7, 4, "7"},
        {3, 2, "3"},
        {99, 2, "99"},
        {100, 2, "1e+02"},
        {0.0202981, 6, "0.0202981"},
        {12345.678, 4, "1.235e+04"},
        {0, 6, "0"},
        {-1.5, 4, "-1.5"},
        {21.666, 6, "21.666"},
        {135.807, 6, "135.807"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digitForm(c.value, c.digits), c.text) << c.value;
}

// The given values, then 20,000 random bit patterns and as many short binary fractions.
std::vector<double> withRandomValues(std::vector<double> values, std::uint64_t seed) {
    // The generator's sequence is fixed by its seed, so a failing value turns up again on the next
    // run.
    std::mt19937_64 random(seed);
    for (int k = 0; k < 20000; ++k) {
        std::uint64_t bits = random();
        double value;
        // Copying raw bits reaches the whole range of doubles, including subnormals, infinities
        // and NaNs.
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // A whole number from -1000000 to 999999 divided by a power of two up to 2^39. Such
        // fractions are exact in binary, so true rounding ties occur: 1/32 = 0.03125 lies halfway
        // between 0.0312 and 0.0313.
        values.push_back(std::ldexp(static_cast<double>(random() % 2000000) - 1e6, -(k % 40)));
    }
    return values;
}

// The N-digit form and printf's %.Ng agree on every kind of value, at every precision the
// program uses.
TEST(DigitForm, WritesWhatPrintfWrites) {
    const std::vector<double> values =
        withRandomValues({0.0,  -0.0,    1.0,     0.00005,  0.0001,  9.99995,  99995.0,  1e-5,
                          1e15, -1e20,   1.5e300, DBL_MAX,  DBL_MIN, 4.9e-324, INFINITY, -INFINITY,
                          NAN,  0.99995, 123456,  999999.5, 0.5,     2.0 / 3.0,
                          // rounding that carries into one more digit, and the edges of the
                          // fixed form and of its fast path
                          9.99995, 0.000099995, 0.000099994, 9999.5, 99999.5, 9.5, 0.95,
                          1e-5, 9.9999e-6, 1e9, 999999999.5, 1e4, 1e6, 100, 0.001, -0.03125},
                         11);
    for (double value : values)
        for (int digits : {2, 4, 5, 6})
            EXPECT_EQ(digitForm(value, digits), format("%.*g", digits, value)) << value;
}

// The fast fixed form and printf agree on every kind of value.
TEST(AppendFixed, WritesWhatPrintfWrites) {
    const std::vector<double> values = withRandomValues(
        {0.0,       -0.0,           1.0,      0.00005,   0.00015, 2.5,      -2.5,    1e-300,
         123.45675, 1e15,           -1e20,    1.5e300,   DBL_MAX, -DBL_MAX, DBL_MIN, 1.0 / 3.0,
         142.894,   99999999.99995, INFINITY, -INFINITY, NAN,     -NAN,
         // exact ties at four decimals (to even), values that round to a negative zero, and
         // the edge of the integer path at 10^10
         0.03125, 0.09375, -0.03125, 2.00005e-9, -0.00001, -1e-300, 1e10, -1e10,
         std::nextafter(1e10, 0.0), 9999999999.99995, 0.5, 1.5, 4.9e-324},
        7);
    for (double value : values) {
        // The pairs cover padding, no padding, a width smaller than the text, and a precision of
        // 0, which writes no decimal point.
        for (auto [width, precision] : {std::pair{14, 4}, std::pair{0, 4}, std::pair{0, 1},
                                        std::pair{20, 0}, std::pair{3, 8}, std::pair{0, 9}}) {
            // The text already there must survive, and the width must count the number's own
            // characters only.
            std::string fast = "x";
            appendFixed(fast, value, width, precision);
            EXPECT_EQ(fast, "x" + format("%*.*f", width, precision, value)) << value;
        }
    }
}

// The shortest form is to_chars' own, whole numbers (its fast path) included.
TEST(ShortestForm, WritesWhatToCharsWrites) {
    std::vector<double> values = withRandomValues(
        {0.0, -0.0, 1.0, -1.0, 7.0, 99999.0, -99999.0, 1e5, -1e5, 99999.5, 1e4, 12000, 1e15,
         0.5, 1e-7, DBL_MAX, DBL_MIN, 4.9e-324, std::nextafter(1e5, 0.0), INFINITY, NAN},
        5);
    // Whole numbers from -100001 to 99996; the listed values add 1e5 itself and its neighbours.
    for (int k = -100001; k <= 100001; k += 7)
        values.push_back(k);
    for (double value : values) {
        char expected[kShortestFormRoom];
        // Nothing may be appended for an infinity or NaN. to_chars would write a word for them, so
        // the expected text is left empty instead.
        char* end = std::isfinite(value)
                        ? std::to_chars(expected, expected + sizeof expected, value).ptr
                        : expected;
        std::string text = "x";
        appendShortestForm(text, value);
        EXPECT_EQ(text, "x" + std::string(expected, static_cast<std::size_t>(end - expected)))
            << value;
    }
}

// The second argument does not shorten a count: 10000 with 4 digits would be 1e+04 in the digit
// form, but here every digit is kept.
TEST(CountText, StaysExactPastTheDigitForm) {
    EXPECT_EQ(countText(0, 4), "0");
    EXPECT_EQ(countText(9999, 4), "9999");
    EXPECT_EQ(countText(10000, 4), "10000");
    EXPECT_EQ(countText(99, 2), "99");
    EXPECT_EQ(countText(345, 2), "345");
    EXPECT_EQ(countText(123456789, 4), "123456789");
}

// Reading skips leading white space and stops at the first character that cannot continue a
// decimal number; with no number at all the result is 0. An exponent without digits is ignored, so
// "1e+" gives 1. Unlike the C library's function, this one does not accept hexadecimal, "inf" or
// "nan".
TEST(Atof, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"3.5kg", 3.5}, {"12abc", 12},    {"-1.5e2", -150}, {"xyz", 0},       {"", 0},
        {"\n", 0},      {"  \t42\n", 42}, {".5", 0.5},      {"5.", 5},        {"1e", 1},
        {"1e+", 1},     {"1e5", 1e5},     {"+3", 3},        {"-", 0},         {"nan", 0},
        {"inf", 0},     {"0x10", 0},      {"1e-5", 1e-5},   {"2.5E3x", 2500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atof(c.text), c.value) << '"' << c.text << '"';
    // A number too large for a double becomes infinite instead of stopping at the largest finite
    // value.
    EXPECT_TRUE(std::isinf(atof("1e400")));
}

// The number is first limited to the 32-bit range, then its low 16 bits are taken as a signed
// value. 40000 gives 40000 - 65536 = -25536. The order matters: 99999999999 is first limited to
// 2147483647, whose low 16 bits are all ones, which gives -1.
TEST(Atoi, KeepsTheLow16BitsOfA32BitLong) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},          {" 7", 7},         {"3.7", 3},          {"-2", -2},
        {"1e2", 1},          {"12a", 12},       {"abc", 0},          {"", 0},
        {"+5", 5},           {"32767", 32767},  {"32768", -32768},   {"65536", 0},
        {"65537", 1},        {"40000", -25536}, {"99999999999", -1},  // saturates at 2147483647
        {"-99999999999", 0},                                          // saturates at -2147483648
    };
    for (const Case& c : cases)
        EXPECT_EQ(atoi(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kavrel::core
