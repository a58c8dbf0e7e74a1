// The panel's walk over a line against fieldsOf and numberOfField on random lines of the
// characters numbers, separators and line breaks are made of: the same fields, the same
// values bit for bit, and a field taken as a number only when it is wholly one.
#include "data/panel_line.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kavrel::data {
namespace {

std::string randomLine(std::mt19937& random) {
    static const std::string pieces[] = {"0",  "7",   "12",    ".",   "-",   "+",  "e",
                                         "E",  "5e3", "1e400", " ",   " ",   ",",  "\t",
                                         "\r", "\v",  "x",     "inf", "nan", "-.5"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(0, 12);
    std::string line = "id ";
    for (std::size_t k = length(random); k > 0; --k)
        line += pieces[piece(random)];
    return line;
}

TEST(PanelLine, FieldsAndNumbersAreThoseOfTheFieldReader) {
    std::mt19937 random(12);
    for (int round = 0; round < 20000; ++round) {
        const std::string line = randomLine(random);
        SCOPED_TRACE("line '" + line + "'");
        const std::vector<std::string_view> fields = fieldsOf(line);
        // The values, as the subjects read them.
        std::vector<std::string_view> ids;
        std::vector<std::uint64_t> values;
        double value = 0;
        panel::forEachFieldOf(
            line, [&](std::string_view id) { ids.push_back(id); },
            [&](std::size_t at) { return panel::plainNumberEnd(line, at, value); },
            [&](std::size_t) { values.push_back(std::bit_cast<std::uint64_t>(value)); },
            [&](std::string_view f) {
                values.push_back(std::bit_cast<std::uint64_t>(numberOfField(f).value));
            });
        ASSERT_EQ(ids, std::vector<std::string_view>{fields[0]});
        std::vector<std::uint64_t> expected;
        for (std::size_t k = 1; k < fields.size(); ++k)
            expected.push_back(std::bit_cast<std::uint64_t>(numberOfField(fields[k]).value));
        ASSERT_EQ(values, expected);
        // The wholeness, as the first pass tells it: a field taken by its shape is whole,
        // any other is given as its text.
        std::size_t k = 1;
        panel::forEachFieldOf(
            line, [](std::string_view) {},
            [&](std::size_t at) { return panel::numberShapeEnd(line, at); },
            [&](std::size_t) {
                ASSERT_LT(k, fields.size());
                EXPECT_TRUE(numberOfField(fields[k++]).whole);
            },
            [&](std::string_view f) {
                ASSERT_LT(k, fields.size());
                EXPECT_EQ(f, fields[k++]);
            });
        EXPECT_EQ(k, fields.size());
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(PanelLine, ShortDecimalsAreWhatFromCharsReads) {
    // Signs, up to 18 digits before and after a point (leading and trailing zeros among
    // them), and what may follow a number: wherever the short way reads one, from_chars
    // reads the same value, bit for bit, to the same end.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> digit(0, 9), length(0, 18), coin(0, 3);
    const char* after[] = {"", " ", ",", "\r", "e5", "E-3", "x", ".", "5"};
    std::uniform_int_distribution<std::size_t> follow(0, std::size(after) - 1);
    long taken = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string text = coin(random) == 0 ? "-" : "";
        for (int k = length(random); k > 0; --k)
            text += static_cast<char>('0' + (coin(random) == 0 ? 0 : digit(random)));
        if (coin(random) != 0) {
            text += '.';
            for (int k = length(random); k > 0; --k)
                text += static_cast<char>('0' + digit(random));
        }
        text += after[follow(random)];
        double quick = 0, slow = 0;
        const char* last = text.data() + text.size();
        const char* end = panel::shortDecimal(text.data(), last, quick);
        if (end == nullptr)
            continue;
        ++taken;
        const auto [slowEnd, error] = std::from_chars(text.data(), last, slow);
        ASSERT_EQ(error, std::errc()) << text;
        ASSERT_EQ(end, slowEnd) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(quick), std::bit_cast<std::uint64_t>(slow)) << text;
    }
    EXPECT_GT(taken, 20000);  // the short way was asked often enough to mean something
}

}  // namespace
}  // namespace kavrel::data
