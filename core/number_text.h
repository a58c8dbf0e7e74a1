// Texts of numbers and numbers of texts, as the program writes and reads them.
// Independent of the user's locale: the decimal point is always ".".
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrel::core {

// The powers of ten a double holds exactly: 10^0 to 10^22.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Appends `value` as printf's "%<width>.<precision>f" writes it (right-aligned, exact
// decimal rounding, "nan"/"inf" spelled as printf spells them), without printf's cost:
// the matrix views write millions of such cells.
void appendFixed(std::string& out, double value, int width, int precision);

// The N-digit form of a number: the g conversion at precision N (the shorter of fixed and
// exponent notation, no trailing zeros or point, an exponent of at least two digits).
std::string digitForm(double value, int digits);
// The same, appended to a text, without printf's cost.
void appendDigitForm(std::string& out, double value, int digits);

// The shortest text that reads back as the same double (to_chars' own form), or an empty
// text for an infinity or a NaN.
std::string shortestForm(double value);
// The same appended to `out` (nothing for an infinity or a NaN).
void appendShortestForm(std::string& out, double value);
// The same written at `to`, which has room for kShortestFormRoom characters; returns the
// end of what it wrote.
inline constexpr std::size_t kShortestFormRoom = 32;
char* putShortestForm(char* to, double value);

// A count as text: its N-digit form while that form is exact (below 10^N), and its plain
// decimal digits beyond, so that 345 reads 345 rather than 3.5e+02.
std::string countText(double count, int digits);

// Where the leading decimal number of a text, as atof reads it, starts (after white
// space) and ends; end 0 when the text does not start with a number.
struct LeadingNumber {
    std::size_t start = 0, end = 0;
};
LeadingNumber leadingNumber(std::string_view text);

// The leading decimal number of a text, as the standard atof reads one: white space is
// passed over, then an optional sign, digits with an optional point, and an optional
// exponent; 0 when the text does not start with a number.
double atof(std::string_view text);

// The leading integer of a text as the standard atol reads one into a 32-bit long,
// reduced to its low 16 bits.
std::int16_t atoi(std::string_view text);

// The whole number that is all of `text` (decimal digits, no sign, nothing around them),
// within [low, high]; nothing otherwise. The rule of every count a person types.
template <typename Whole>
std::optional<Whole> wholeIn(std::string_view text, Whole low, Whole high) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    Whole value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace kavrel::core
