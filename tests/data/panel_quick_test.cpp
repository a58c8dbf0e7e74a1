// The quick reading of a panel file's lines against the plain one (fieldsOf, numberOfField):
// on random lines of every shape, what the quick ways take is what the plain way reads, bit
// for bit; on the common lines they take every one; and a whole file read through both
// passes gives the subjects, errors and warnings that reading it field by field gives.
#include "data/panel_quick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/panel_file.h"

namespace kavrel::data {
namespace {

std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Random text for the tests, from one seed.
class Writer {
  public:
    explicit Writer(unsigned seed) : random_(seed) {}

    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    std::string digits(std::size_t count) {
        std::string text;
        for (; count > 0; --count)
            text += static_cast<char>('0' + below(10));
        return text;
    }
    // A plain decimal as the common files hold them: a minus at times, up to 8 digits on
    // each side of a point, 15 characters at most, a digit at least.
    std::string shortDecimal() {
        std::string text = below(5) == 0 ? "-" : "";
        const std::size_t whole = below(9), fraction = below(std::min<std::size_t>(9, 14 - whole));
        if (below(4) == 0)
            return text + digits(std::max<std::size_t>(whole, 1));
        return text + digits(whole) + "." +
               digits(whole == 0 ? std::max<std::size_t>(fraction, 1) : fraction);
    }
    // A field of any shape: short and long decimals, exponents, words, numbers with text
    // after them, lone signs and points.
    std::string anyField() {
        static const char* odd[] = {"inf",  "-inf",   "nan",  "x",    "1.2.3", "5-",
                                    "0x10", "+5",     ".",    "-",    "-.",    "1e",
                                    "1e+",  "12a",    "1.5x", "3e5q", "1e400", "-1e-400",
                                    "1e-5", "2.5E+3", "--5",  "5..",  "١",     "\v5"};
        switch (below(8)) {
            case 0:
                return odd[below(std::size(odd))];
            case 1:
                return (below(2) ? "-" : "") + digits(1 + below(30)) +
                       (below(2) ? "." + digits(below(30)) : "");
            case 2:
                return shortDecimal() + (below(2) ? "e" : "E") + (below(2) ? "-" : "") +
                       digits(1 + below(2));
            default:
                return shortDecimal();
        }
    }
    std::string separator() {
        static const char* separators[] = {" ", " ", " ", "  ", "\t", ",", ", ", " \t "};
        return separators[below(std::size(separators))];
    }
    // A line of `count` fields after `id`, its separators, CRs and end of any kind.
    std::string line(const std::string& id, std::size_t count, bool common) {
        std::string text = id;
        for (std::size_t k = 0; k < count; ++k) {
            text += separator();
            text += common ? shortDecimal() : anyField();
            if (!common && below(20) == 0)
                text += "\r";
        }
        if (below(4) == 0)
            text += separator();
        if (below(3) == 0)
            text += "\r";
        return text;
    }

  private:
    std::mt19937 random_;
};

// The line in a text with more lines after it, as the quick ways read it in a file.
struct InText {
    std::string text;
    std::string_view line;
    const char* end;
    explicit InText(const std::string& line) : text(line + "\n" + std::string(200, '7')) {
        this->line = std::string_view(text).substr(0, line.size());
        end = text.data() + text.size();
    }
};

// What the quick ways give for `line`, checked against the plain way; whether each took it.
std::pair<bool, bool> checkQuickWays(const std::string& line) {
    const InText in(line);
    const std::vector<std::string_view> fields = fieldsOf(line);
    std::string_view id;
    std::vector<std::uint64_t> values;
    const bool numbers = panel::quickLine(in.line, in.end, id, [&](const panel::QuickNumber& n) {
        values.push_back(bitsOf(n.value()));
    });
    if (numbers) {
        EXPECT_EQ(fields.empty() ? std::string_view() : fields[0], id);
        std::vector<std::uint64_t> expected;
        for (std::size_t k = 1; k < fields.size(); ++k)
            expected.push_back(bitsOf(numberOfField(fields[k]).value));
        EXPECT_EQ(values, expected);
    }
    const bool shape = panel::quickShape(in.line, in.end, id);
    if (shape) {
        EXPECT_EQ(fields.empty() ? std::string_view() : fields[0], id);
        for (std::size_t k = 1; k < fields.size(); ++k)
            EXPECT_TRUE(numberOfField(fields[k]).whole) << "field " << k;
    }
    return {numbers, shape};
}

TEST(PanelQuick, WhatTheQuickWaysTakeIsWhatThePlainWayReads) {
    Writer writer(21);
    static const char* ids[] = {"s12", "a-b", "x.5", "7", "\r", "", " s", "id\rx"};
    long numbers = 0, shapes = 0;
    const int kRounds = 30000;
    for (int round = 0; round < kRounds; ++round) {
        std::string id =
            writer.below(4) == 0 ? ids[writer.below(std::size(ids))] : "s" + writer.digits(3);
        if (writer.below(50) == 0)
            id = std::string(70, 'i');  // an id past the first 64 characters
        const std::string line = writer.line(id, writer.below(14), false);
        SCOPED_TRACE("line '" + line + "'");
        const auto [number, shape] = checkQuickWays(line);
        numbers += number;
        shapes += shape;
        if (::testing::Test::HasFailure())
            return;
    }
    // Both ways were asked often enough to mean something, and left enough to the plain one.
    EXPECT_GT(numbers, panel::kQuickLines ? kRounds / 20 : -1);
    EXPECT_GT(shapes, panel::kQuickLines ? kRounds / 10 : -1);
    EXPECT_LT(shapes, kRounds * 9 / 10);
}

TEST(PanelQuick, TheCommonLinesAreAllTakenTheQuickWay) {
    // Short decimals, separated by spaces, tabs and commas, with a CR or a separator at the
    // end or not, of up to 200 characters (across the 64 that a block of bits holds).
    Writer writer(22);
    for (int round = 0; round < 20000; ++round) {
        const std::string line =
            writer.line("s" + writer.digits(1 + writer.below(12)), writer.below(24), true);
        SCOPED_TRACE("line '" + line + "'");
        const auto [number, shape] = checkQuickWays(line);
        EXPECT_EQ(number, panel::kQuickLines);
        EXPECT_EQ(shape, panel::kQuickLines);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(PanelQuick, AFieldAtTheEndOfABlockOfBitsIsToldAsAnyOther) {
    // Fields that are numbers or nearly, set to end just before, at and after the 64th and
    // the 128th character (where a block of bits ends), at the line's end or before
    // another number: the line is taken when the field is wholly a number.
    const char* fields[] = {"-",   ".",  "-.", "1.2.3", "5-",    "--5",
                            "1..", ".5", "5.", "12",    "-7.25", "1.5x"};
    for (const char* field : fields)
        for (std::size_t end : {62, 63, 64, 65, 66, 126, 127, 128, 129})
            for (const char* after : {"", " 3.5", "\r"}) {
                std::string line = "s1";
                const std::size_t length = std::string_view(field).size();
                while (line.size() + 5 + length <= end)
                    line += " 1.5";
                line.append(end - length - line.size(), ' ');
                line += field;
                line += after;
                SCOPED_TRACE("line '" + line + "'");
                const bool whole = numberOfField(field).whole;
                const auto [number, shape] = checkQuickWays(line);
                EXPECT_EQ(number, whole && panel::kQuickLines);
                EXPECT_EQ(shape, whole && panel::kQuickLines);
            }
}

TEST(PanelQuick, TheQuickWaysReadNothingPastTheText) {
    // A line at the very end of a text, with no line feed after it: the quick ways leave it
    // to the plain one rather than look past the text's end.
    const std::string text = "s1 1.5 2.25 3";
    std::string_view id;
    EXPECT_FALSE(
        panel::quickLine(text, text.data() + text.size(), id, [](const panel::QuickNumber&) {}));
    EXPECT_FALSE(panel::quickShape(text, text.data() + text.size(), id));
}

// The subjects and the warning of a text read field by field, as the plain reader does:
// the consecutive lines of an id (the ids here never come back), each line's numbers (a
// missing value among the label, prices and quantities a NaN).
struct PlainReading {
    std::vector<std::string> ids;
    std::vector<std::vector<double>> numbers;  // each subject's, row by row
    std::vector<std::string> errors;
    NotNumbers notNumbers;
};

PlainReading readThePlainWay(std::string_view text, std::size_t goods) {
    PlainReading plain;
    const std::size_t wanted = 1 + 2 * goods;
    long number = 0;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        ++number;
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.empty())
            continue;
        if (plain.ids.empty() || plain.ids.back() != fields[0]) {
            plain.ids.emplace_back(fields[0]);
            plain.numbers.emplace_back();
            plain.errors.emplace_back();
        }
        std::vector<double> values;
        for (std::size_t k = 1; k < fields.size(); ++k) {
            if (k <= wanted && isMissingField(fields[k])) {
                values.push_back(std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            const FieldNumber value = numberOfField(fields[k]);
            if (!value.whole)
                plain.notNumbers.note(number, static_cast<long>(k + 1), fields[k], value.value);
            values.push_back(value.value);
        }
        std::string& error = plain.errors.back();
        if (!error.empty())
            continue;
        if (values.size() != wanted)
            error = "line " + std::to_string(number) + ": " + std::to_string(values.size()) +
                    " numbers after the subject id, " + std::to_string(wanted) +
                    " expected (a label, the prices, the quantities)";
        else if (std::any_of(values.begin(), values.end(), [](double v) { return std::isinf(v); }))
            error = "line " + std::to_string(number) +
                    ": a number is too large (the largest is about 1.8e308)";
        plain.numbers.back().insert(plain.numbers.back().end(), values.begin(), values.end());
    }
    return plain;
}

TEST(PanelQuick, AFileReadsAsItDoesFieldByField) {
    // Over 4 MB, so that subjects run across the parts read on different cores: mostly
    // common lines, some of any shape, some of the wrong count, empty lines between.
    const std::size_t kGoods = 2;
    Writer writer(23);
    std::string text;
    for (std::size_t subject = 0; text.size() < (9u << 19); ++subject) {
        const std::string id = "s" + std::to_string(subject);
        for (std::size_t k = 1 + writer.below(40); k > 0; --k) {
            const std::size_t kind = writer.below(400);
            if (kind == 0)
                text += writer.below(2) ? "\r\n" : " \t\n";
            const bool common = kind > 8;
            const std::size_t count = kind == 1 ? writer.below(8) : 1 + 2 * kGoods;
            text += writer.line(id, count, common) + "\n";
        }
    }
    const PlainReading plain = readThePlainWay(text, kGoods);
    const PanelFile file(text, 0, kGoods);
    ASSERT_EQ(file.subjects(), plain.ids.size());
    long wrong = 0;
    for (std::size_t k = 0; k < file.subjects(); ++k) {
        const PanelSubject s = file.subject(k);
        std::vector<double> numbers;
        if (s.error.empty())
            for (std::size_t row = 0; row < s.labels.size(); ++row) {
                numbers.push_back(s.labels[row]);
                numbers.insert(numbers.end(), s.prices.begin() + row * kGoods,
                               s.prices.begin() + (row + 1) * kGoods);
                numbers.insert(numbers.end(), s.quantities.begin() + row * kGoods,
                               s.quantities.begin() + (row + 1) * kGoods);
            }
        const std::vector<double>& expected =
            plain.errors[k].empty() ? plain.numbers[k] : std::vector<double>{};
        std::vector<std::uint64_t> got, want;
        for (double v : numbers)
            got.push_back(bitsOf(v));
        for (double v : expected)
            want.push_back(bitsOf(v));
        const bool same = s.id == plain.ids[k] && s.error == plain.errors[k] && got == want;
        if (!same && wrong++ < 3)
            ADD_FAILURE() << "subject " << plain.ids[k] << ": '" << s.error << "' against '"
                          << plain.errors[k] << "'";
    }
    EXPECT_EQ(wrong, 0);
    ASSERT_GT(plain.notNumbers.count, 0);
    EXPECT_EQ(file.warnings(), std::vector<std::string>{notNumbersText(plain.notNumbers)});
}

}  // namespace
}  // namespace kavrel::data
