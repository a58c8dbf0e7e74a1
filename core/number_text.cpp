#include "core/number_text.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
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

constexpr int kFastPrecision = 9;
constexpr std::uint64_t kPowersOfTen[kFastPrecision + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The fixed text of a finite value below 10^10 in magnitude at a precision up to 9, from
// the exact binary value: value = m * 2^e, so value * 10^p = m * 10^p * 2^e, whose integer
// part and remainder come out of integer arithmetic (m * 10^p < 2^83, and the units below
// 10^19 fit 64 bits). Rounded to the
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

// Significant digits of a fixed text: its digits from the first that is not 0.
int significantDigits(const char* text, int length) {
    int digits = 0;
    bool started = false;
    for (int k = 0; k < length; ++k) {
        const char c = text[k];
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        digits += started ? 1 : 0;
    }
    return digits;
}

// The g conversion of a value whose form is the fixed one: rounded to `digits` significant
// digits its exponent X lies in -4..digits-1, and it is written with digits-1-X decimals,
// trailing zeros and a bare point dropped. False for any other value (zero, the exponent
// form, values beyond the integer path), which the caller leaves to to_chars.
bool fastDigitForm(std::string& out, double value, int digits) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-5 && magnitude < 1e9) || digits < 1 || digits > 6)
        return false;
    char text[48];
    // The exponent before rounding, perhaps one off; the rounded text tells.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int decimals = digits - 1 - exponent;
        if (exponent < -4 || exponent >= digits || decimals > kFastPrecision)
            return false;
        const int length = fastFixed(text, value, decimals);
        const int significant = significantDigits(text, length);
        if (significant != digits) {
            // Rounding carried into one more digit (9.99995 -> 10.000), or the exponent
            // was taken one too high or too low.
            exponent += significant > digits ? 1 : -1;
            continue;
        }
        int end = length;
        if (decimals > 0) {
            while (text[end - 1] == '0')
                --end;
            if (text[end - 1] == '.')
                --end;
        }
        out.append(text, static_cast<std::size_t>(end));
        return true;
    }
    return false;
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
    if (fastDigitForm(out, value, digits))
        return;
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

std::string shortestForm(double value) {
    std::string text;
    appendShortestForm(text, value);
    return text;
}

char* putShortestForm(char* to, double value) {
    if (!std::isfinite(value))
        return to;
    // A whole number of at most five digits (labels and counts mostly are) is its digits:
    // exponent notation is never shorter there, and a tie goes to the fixed form. -0 keeps
    // its sign through to_chars.
    if (std::fabs(value) < 1e5 && value == std::trunc(value) &&
        !(value == 0 && std::signbit(value)))
        return std::to_chars(to, to + kShortestFormRoom, static_cast<long>(value)).ptr;
    return std::to_chars(to, to + kShortestFormRoom, value).ptr;
}

void appendShortestForm(std::string& out, double value) {
    char text[kShortestFormRoom];
    out.append(text, putShortestForm(text, value));
}

std::string countText(double count, int digits) {
    // 10^digits, as pow gives it: from the table where it is exact.
    const double limit =
        digits >= 0 && digits <= 22 ? kExactPowersOfTen[digits] : std::pow(10.0, digits);
    if (std::fabs(count) < limit)
        return digitForm(count, digits);
    return format("%.0f", count);
}

LeadingNumber leadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    const std::size_t start = at;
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
        return {0, 0};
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
    return {start, at};
}

double atof(std::string_view text) {
    const LeadingNumber number = leadingNumber(text);
    if (number.end == 0)
        return 0.0;
    const std::string digits(text.substr(number.start, number.end - number.start));
    return strtod_l(digits.c_str(), nullptr, cLocale());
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
