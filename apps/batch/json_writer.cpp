#include "apps/batch/json_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "core/number_text.h"

namespace kavrel::batch {
namespace {

// Whether a text stands in JSON as it is: printable ASCII without quote or backslash,
// which nearly every result text is.
bool plainJson(std::string_view text) {
    // Eight characters at a time. Each test below marks a byte that is special, and can
    // mark a byte above one that is, but never a word without one.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    auto anyZero = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
    std::uint64_t special = 0;
    std::size_t k = 0;
    for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + k, 8);
        special |= (w & highs) | ((w - ones * 0x20) & ~w & highs) | anyZero(w ^ (ones * 0x7f)) |
                   anyZero(w ^ (ones * '"')) | anyZero(w ^ (ones * '\\'));
    }
    for (; k < text.size(); ++k) {
        const auto u = static_cast<unsigned char>(text[k]);
        special |= (u < 0x20) | (u >= 0x7f) | (u == '"') | (u == '\\');
    }
    return special == 0;
}

}  // namespace

char* putJsonNumber(char* to, double value) {
    if (!std::isfinite(value)) {
        constexpr std::string_view null = "null";
        return std::copy(null.begin(), null.end(), to);
    }
    return core::putShortestForm(to, value);
}

std::string jsonNumber(double value) {
    char text[kJsonNumberRoom];
    return std::string(text, putJsonNumber(text, value));
}

void appendQuoted(std::string& out, std::string_view before, std::string_view text) {
    if (plainJson(text)) {
        const std::size_t at = out.size();
        out.resize(at + before.size() + text.size() + 2);
        char* to = std::copy(before.begin(), before.end(), out.data() + at);
        *to++ = '"';
        to = std::copy(text.begin(), text.end(), to);
        *to = '"';
        return;
    }
    out.append(before);
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kavrel::batch
