// The common lines of a panel file read quickly: a subject id, then short plain decimals,
// separated by spaces, tabs or commas, at most one CR before the line feed. quickShape tells
// the first pass that every field after the id is wholly a number; quickLine reads the
// numbers for the second. Each takes a line only where it gives what the plain walk
// (panel_line.h) gives, and leaves any other line to that walk.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/fields.h"
#include "data/panel_line.h"

namespace kavrel::data::panel {

// The characters are looked at sixteen at a time with SSE2 (every x86-64 has it); on other
// machines every line goes the plain way.
#if defined(__SSE2__)
inline constexpr bool kQuickLines = true;
#else
inline constexpr bool kQuickLines = false;
#endif

// Eight characters from `at`, the first in the lowest byte where SSE2 is.
inline std::uint64_t eightAt(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The whole number the first `count` (0 to 8) characters of a word write, all digits
// (Lemire's eight digits in three multiplications).
inline std::uint64_t digitsOf(std::uint64_t word, unsigned count) {
    std::uint64_t values = word & 0x0F0F0F0F0F0F0F0F;
    // Left by 8 x (8 - count) in two steps, as one shift of 64 is not defined: the digits
    // end at the word's top, zeros before them.
    const unsigned half = 32 - 4 * count;
    values = (values << half) << half;
    values = (values * (1 + (10 << 8))) >> 8;
    values = ((values & 0x00FF00FF00FF00FF) * (1 + (100ULL << 16))) >> 16;
    return ((values & 0x0000FFFF0000FFFF) * (1 + (10000ULL << 32))) >> 32;
}

// A short plain decimal: its digits as one whole number, and how many of them follow
// the point.
struct QuickNumber {
    std::uint64_t digits = 0;
    unsigned scale = 0;
    bool negative = false;

    // As shortDecimal reads it.
    double value() const { return decimalValue(digits, scale, negative); }
};

#if defined(__SSE2__)
// The characters of sixteen from `at` that are digits, points and minus signs, a bit each,
// the first lowest.
struct NumberCharacters {
    unsigned digits, points, minus;
};
inline NumberCharacters numberCharactersAt(const char* at) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    auto bits = [](__m128i is) { return static_cast<unsigned>(_mm_movemask_epi8(is)); };
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1)));
    return {bits(digits), bits(_mm_cmpeq_epi8(text, _mm_set1_epi8('.'))),
            bits(_mm_cmpeq_epi8(text, _mm_set1_epi8('-')))};
}

// The end of the short plain decimal from `at` (up to 15 characters: an optional minus,
// at most 8 digits, an optional point and at most 8 digits, a digit at least), the first
// character after it neither a digit, a point nor a minus; nullptr when there is none.
// Reads 24 characters from `at`: the caller sees that they are in the text.
[[gnu::always_inline]] inline const char* quickNumber(const char* at, QuickNumber& number) {
    static constexpr std::uint64_t kTens[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
    const NumberCharacters is = numberCharactersAt(at);
    const unsigned length =
        static_cast<unsigned>(std::countr_zero(~(is.digits | is.points | is.minus)));
    const unsigned within = (1u << length) - 1;
    const unsigned point = is.points & within;
    if (length == 16 || (is.digits & within) == 0 || (is.minus & within & ~1u) != 0 ||
        (point & (point - 1)) != 0)
        return nullptr;
    const unsigned sign = is.minus & 1;
    const unsigned characters = length - sign;
    const std::uint64_t word = eightAt(at + sign);
    if (point == 0) {
        if (characters > 8)
            return nullptr;
        number.scale = 0;
        number.digits = digitsOf(word, characters);
    } else {
        const unsigned pointAt = static_cast<unsigned>(std::countr_zero(point)) - sign;
        number.scale = characters - pointAt - 1;
        if (characters <= 8) {
            // The digits before the point moved up over it: one word of digits.
            const std::uint64_t before = ~std::uint64_t{0} >> (56 - 8 * pointAt);
            number.digits = digitsOf(((word << 8) & before) | (word & ~before), characters);
        } else {
            if (pointAt > 8 || number.scale > 8)
                return nullptr;
            number.digits = digitsOf(word, pointAt) * kTens[number.scale] +
                            digitsOf(eightAt(at + length - number.scale), number.scale);
        }
    }
    number.negative = sign != 0;
    return at + length;
}

// The characters of 64 from `at` of the kinds that tell a number's shape, a bit each, the
// first lowest.
struct Kinds {
    std::uint64_t digits = 0, points = 0, minus = 0, separators = 0, returns = 0;
};
inline Kinds kindsAt(const char* at) {
    Kinds kinds;
    for (int k = 0; k < 4; ++k) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
        auto is = [&text](char c) { return _mm_cmpeq_epi8(text, _mm_set1_epi8(c)); };
        auto add = [k](std::uint64_t& bits, __m128i in) {
            bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(in))} << (16 * k);
        };
        add(kinds.digits, _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1))));
        add(kinds.points, is('.'));
        add(kinds.minus, is('-'));
        add(kinds.separators, _mm_or_si128(_mm_or_si128(is(' '), is('\t')), is(',')));
        add(kinds.returns, is('\r'));
    }
    return kinds;
}

// a + b + carry, the carry set to the carry out.
inline std::uint64_t addWithCarry(std::uint64_t a, std::uint64_t b, std::uint64_t& carry) {
    const std::uint64_t sum = a + b;
    const std::uint64_t total = sum + carry;
    carry = static_cast<std::uint64_t>(sum < a) | static_cast<std::uint64_t>(total < sum);
    return total;
}

// For a line (without its line feed) with at most one CR before its end, whose fields after
// the first are each wholly a number of the shape numberShapeEnd reads without an exponent
// (a minus, digits with a point, a digit at least): sets `id` to its first field and returns
// true; false for any other line. The characters after the line up to `textEnd` may be read.
//
// The fields are told 64 characters at a time from bits: a minus only where a field starts,
// after each point the next point or separator a separator, and after each field's start the
// next digit or separator a digit (the carry of a sum runs through the characters between).
inline bool quickShape(std::string_view line, const char* textEnd, std::string_view& id) {
    const char* const start = line.data();
    const char* end = start + line.size();
    if (end > start && end[-1] == '\r')
        --end;
    if (end == start)
        return false;
    // From the block before: its last character a separator, a point, and the sums' carries.
    std::uint64_t separatorBefore = 0, pointBefore = 0, pointCarry = 0, digitCarry = 0;
    for (const char* block = start; block < end; block += 64) {
        if (textEnd - block < 64)
            return false;
        const Kinds kinds = kindsAt(block);
        const auto left = static_cast<std::size_t>(end - block);
        const std::uint64_t past = left >= 64 ? 0 : ~std::uint64_t{0} << left;
        // The id and the characters past the line are taken for separators.
        std::uint64_t separators = kinds.separators | past;
        if (block == start) {
            const std::uint64_t idBits = (separators & (0 - separators)) - 1;
            if ((separators & 1) != 0 || idBits == ~std::uint64_t{0} ||
                (kinds.returns & idBits) != 0)
                return false;
            id = std::string_view(start, static_cast<std::size_t>(std::countr_zero(separators)));
            separators |= idBits;
        }
        const std::uint64_t digits = kinds.digits & ~separators,
                            points = kinds.points & ~separators, minus = kinds.minus & ~separators;
        const std::uint64_t starts = ~separators & ((separators << 1) | separatorBefore);
        const std::uint64_t afterPoint =
            addWithCarry((points << 1) | pointBefore, ~(points | separators), pointCarry) &
            (points | separators);
        const std::uint64_t afterStart =
            addWithCarry(starts, ~(digits | separators), digitCarry) & (digits | separators);
        if (~(digits | points | minus | separators) != 0 || (minus & ~starts) != 0 ||
            (afterPoint & points) != 0 || (afterStart & separators) != 0)
            return false;
        separatorBefore = separators >> 63;
        pointBefore = points >> 63;
    }
    return digitCarry == 0;  // else the last field, at the end of a block, has no digit
}

#else
inline bool quickShape(std::string_view, const char*, std::string_view&) {
    return false;
}
inline const char* quickNumber(const char*, QuickNumber&) {
    return nullptr;
}
#endif

// For a line (without its line feed) of the common form: sets `id` to its first field,
// calls number(QuickNumber) for each field after it and returns true. For a line of any other
// form returns false, perhaps after some calls of number. The characters after the line up
// to `textEnd` may be read.
template <typename Number>
bool quickLine(std::string_view line, const char* textEnd, std::string_view& id, Number&& number) {
    if (!kQuickLines)
        return false;
    const char* at = line.data();
    const char* end = at + line.size();
    if (textEnd - end < 24)
        return false;  // a number may start just before the end: its 24 characters
    if (end > at && end[-1] == '\r')
        --end;
    const char* idEnd = at;
    for (; idEnd < end && !isFieldSeparator(*idEnd); ++idEnd)
        if (isLineBreak(*idEnd))
            return false;
    if (idEnd == at)
        return false;
    id = std::string_view(at, static_cast<std::size_t>(idEnd - at));
    // `at` is past a separator, or at the end.
    for (at = idEnd + 1; at < end;) {
        if (isFieldSeparator(*at)) {
            ++at;
            continue;
        }
        QuickNumber value;
        const char* stop = quickNumber(at, value);
        if (stop == nullptr || stop > end || (stop < end && !isFieldSeparator(*stop)))
            return false;
        number(value);
        at = stop + 1;
    }
    return true;
}

}  // namespace kavrel::data::panel
