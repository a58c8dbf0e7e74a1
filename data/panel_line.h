// The lines of a panel file and their fields, read in one walk over each character where
// the fields are plain numbers: the fields are those forEachField gives (fields.h), and a
// number field's value and wholeness those numberOfField gives, but a field that starts as
// a plain decimal number is cut where that number ends (when its text ends there too)
// instead of being scanned for its end first and read after.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "core/number_text.h"
#include "data/fields.h"

namespace kavrel::data::panel {

// Calls take(number, line) for each line of `text` (without its line feed), numbered on
// from `before`.
template <typename Take>
void forEachLine(std::string_view text, std::size_t before, Take&& take) {
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        take(++before, text.substr(0, feed));
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    }
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the field that starts at `at` ends when its text is a plain decimal number that
// ends at `stop`: the place after the number and the line breaks that follow it, when a
// separator or the line's end comes there; npos when the field goes on.
inline std::size_t fieldEndAfter(std::string_view line, std::size_t stop) {
    std::size_t end = stop;
    while (end < line.size() && isLineBreak(line[end]))
        ++end;
    return end == line.size() || isFieldSeparator(line[end]) ? end : std::string_view::npos;
}

// The end of the number of the shape an optional minus, digits with an optional point
// (a digit at least) and an optional exponent with its digits, from `at`; `at` when there
// is none. A field of that shape alone is read wholly by numberOfField: its leading
// number as atof reads it is all of it.
inline std::size_t numberShapeEnd(std::string_view line, std::size_t at) {
    const std::size_t start = at, size = line.size();
    auto digits = [&] {
        const std::size_t from = at;
        while (at < size && isDigit(line[at]))
            ++at;
        return at - from;
    };
    if (at < size && line[at] == '-')
        ++at;
    std::size_t mantissa = digits();
    if (at < size && line[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return start;
    if (at < size && (line[at] == 'e' || line[at] == 'E')) {
        ++at;
        if (at < size && (line[at] == '+' || line[at] == '-'))
            ++at;
        if (digits() == 0)
            return start;
    }
    return at;
}

// The decimal of `digits` (below 2^53) with `scale` (at most 22) of them after the point:
// both m and 10^s are exact doubles, so that m / 10^s, one division rounded to nearest, is
// the number correctly rounded, the value from_chars reads (Clinger 1990).
inline double decimalValue(std::uint64_t digits, unsigned scale, bool negative) {
    const double magnitude = static_cast<double>(digits) / core::kExactPowersOfTen[scale];
    return negative ? -magnitude : magnitude;
}

// A decimal number without an exponent, of at most 15 digits, 22 of them after the point
// at most, from `first`: its end and value (decimalValue), or nullptr.
inline const char* shortDecimal(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool negative = at < last && *at == '-';
    if (negative)
        ++at;
    std::uint64_t digits = 0;
    int count = 0, scale = 0;
    for (; at < last && isDigit(*at) && count <= 15; ++at, ++count)
        digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    if (at < last && *at == '.')
        for (++at; at < last && isDigit(*at) && count <= 15; ++at, ++count, ++scale)
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    if (count == 0 || count > 15 ||
        (at < last && (isDigit(*at) || *at == '.' || *at == 'e' || *at == 'E')))
        return nullptr;
    value = decimalValue(digits, static_cast<unsigned>(scale), negative);
    return at;
}

// The end of the number from_chars reads from `at`, and its value, when numberOfField
// would read it so (its first character a digit or a point, or a minus before one, and
// within the range of a double); `at` when it would not.
inline std::size_t plainNumberEnd(std::string_view line, std::size_t at, double& value) {
    const char* first = line.data() + at;
    const char* const last = line.data() + line.size();
    auto startsNumber = [](char c) { return isDigit(c) || c == '.'; };
    const bool plain =
        startsNumber(*first) || (*first == '-' && first + 1 < last && startsNumber(first[1]));
    if (!plain)
        return at;
    if (const char* end = shortDecimal(first, last, value))
        return static_cast<std::size_t>(end - line.data());
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() ? static_cast<std::size_t>(end - line.data()) : at;
}

// Calls id(text) for the first field of `line` and, for each field after it, either
// quick(stop) when numberEnd(at) (the end of a number from the field's start `at`, or
// `at`) is where the field's text ends, or field(text) with the field's text.
template <typename Id, typename NumberEnd, typename Quick, typename Field>
void forEachFieldOf(std::string_view line, Id&& id, NumberEnd&& numberEnd, Quick&& quick,
                    Field&& field) {
    const std::size_t size = line.size();
    std::size_t at = 0;
    bool first = true;
    while (at < size) {
        while (at < size && isFieldSeparator(line[at]))
            ++at;
        if (at == size)
            break;
        const std::size_t start = at;
        if (!first) {
            const std::size_t stop = numberEnd(start);
            const std::size_t end =
                stop > start ? fieldEndAfter(line, stop) : std::string_view::npos;
            if (end != std::string_view::npos) {
                quick(stop);
                at = end;
                continue;
            }
        }
        while (at < size && !isFieldSeparator(line[at]))
            ++at;
        std::size_t end = at;
        while (end > start && isLineBreak(line[end - 1]))
            --end;
        if (end == start)
            continue;
        if (first)
            id(line.substr(start, end - start));
        else
            field(line.substr(start, end - start));
        first = false;
    }
}

}  // namespace kavrel::data::panel
