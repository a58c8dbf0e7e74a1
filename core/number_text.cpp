#include "core/number_text.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace kavrel::core {
namespace {

// printf and strtod follow LC_NUMERIC; the program's texts never do.
locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

class CNumericScope {
  public:
    CNumericScope() : previous_(uselocale(cLocale())) {}
    ~CNumericScope() { uselocale(previous_); }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

  private:
    locale_t previous_;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string format(const char* fmt, ...) {
    CNumericScope numeric;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

namespace {

constexpr int kFastPrecision = 8;
constexpr std::uint64_t kPowersOfTen[kFastPrecision + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The fixed text of a finite value below 10^10 in magnitude at a precision up to 8, from
// the exact binary value: value = m * 2^e, so value * 10^p = m * 10^p * 2^e, whose integer
// part and remainder come out of integer arithmetic (m * 10^p < 2^83). Rounded to the
// nearest, ties to even, as printf rounds the exact value. Returns the length written.
int fastFixed(char* text, double value, int precision) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    // m = fraction * 2^53 is a whole number, and |value| = m * 2^(exponent - 53).
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // > 0 here: |value| < 10^10 < 2^53
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(mantissa) * kPowersOfTen[precision];
    std::uint64_t units = 0;
    if (shift < 128) {
        units = static_cast<std::uint64_t>(scaled >> shift);
        const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(units) << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (units & 1) != 0))
            units += 1;
    }
    char* at = text;
    if (std::signbit(value))
        *at++ = '-';
    const std::uint64_t whole = units / kPowersOfTen[precision];
    at = std::to_chars(at, at + 24, whole).ptr;
    if (precision > 0) {
        *at++ = '.';
        std::uint64_t decimals = units % kPowersOfTen[precision];
        for (int d = precision - 1; d >= 0; --d) {
            at[d] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        at += precision;
    }
    return static_cast<int>(at - text);
}

}  // namespace

void appendFixed(std::string& out, double value, int width, int precision) {
    if (precision >= 0 && precision <= kFastPrecision && std::fabs(value) < 1e10) {
        char text[48];
        const int length = fastFixed(text, value, precision);
        const std::size_t pad = length < width ? static_cast<std::size_t>(width - length) : 0;
        const std::size_t at = out.size();
        out.resize(at + pad + static_cast<std::size_t>(length), ' ');
        std::memcpy(out.data() + at + pad, text, static_cast<std::size_t>(length));
        return;
    }
    // The longest fixed text of a double: 309 integer digits, the point and the decimals.
    char text[330 + 64];
    int length = 0;
    if (std::isfinite(value) && precision <= 64) {
        auto [end, error] =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
        length = error == std::errc() ? static_cast<int>(end - text) : -1;
    } else {
        length = -1;
    }
    if (length < 0) {
        out += format("%*.*f", width, precision, value);
        return;
    }
    if (length < width)
        out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(text, static_cast<std::size_t>(length));
}

void appendDigitForm(std::string& out, double value, int digits) {
    // The standard defines the general form of to_chars at a precision as printf's %.*g.
    char text[64];
    if (std::isfinite(value) && digits > 0 && digits <= 17) {
        auto [end, error] =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        if (error == std::errc()) {
            out.append(text, static_cast<std::size_t>(end - text));
            return;
        }
    }
    out += format("%.*g", digits, value);
}

std::string digitForm(double value, int digits) {
    std::string text;
    appendDigitForm(text, value, digits);
    return text;
}

std::string countText(double count, int digits) {
    if (std::fabs(count) < std::pow(10.0, digits))
        return digitForm(count, digits);
    return format("%.0f", count);
}

double atof(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    std::size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t mantissaDigits = 0;
    while (at < text.size() && isDigit(text[at]))
        ++at, ++mantissaDigits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at]))
            ++at, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return 0.0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            at = exponent;
            while (at < text.size() && isDigit(text[at]))
                ++at;
        }
    }
    std::string number(text.substr(start, at - start));
    return strtod_l(number.c_str(), nullptr, cLocale());
}

std::int16_t atoi(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // A 32-bit long saturates at its limits when the digits run past them.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    while (at < text.size() && isDigit(text[at])) {
        value = value * 10 + (text[at++] - '0');
        if (value > kLimit + 1)
            value = kLimit + 1;
    }
    std::int64_t result = negative ? -value : (value > kLimit ? kLimit : value);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(result & 0xFFFF));
}

}  // namespace kavrel::core
