#include "engine/verdict.h"

#include <cstddef>

#include "core/number_text.h"

namespace kavrel::engine {

std::string verdictText(char letter, double v, double s1, double s5) {
    switch (letter) {
        case 'A':
            return core::format(kVerdictA, v, s1, s5);
        case 'B':
            return core::format(kVerdictB, v, s1, s5);
        case 'C':
            return core::format(kVerdictC, v, s1, s5);
        case 'D':
            return core::format(kVerdictD, v, s5, s1);
        default:
            return {};
    }
}

char verdictLetter(double v, double s1, double s5) {
    if (v < s1 && v < s5)
        return 'A';
    if (v > s1 && v > s5)
        return 'B';
    if (v < s1 && v > s5)
        return 'C';
    if (v > s1 && v < s5)
        return 'D';
    return 0;
}

char verdictOfTexts(std::string_view variance, std::string_view sigma1, std::string_view sigma5) {
    return verdictLetter(core::atof(variance.substr(0, kVarianceLimit)),
                         core::atof(sigma1.substr(0, kShortLimit)),
                         core::atof(sigma5.substr(0, kShortLimit)));
}

std::string summaryOfTexts(std::string_view variance, std::string_view sigma1,
                           std::string_view sigma5) {
    const double v = core::atof(variance.substr(0, kVarianceLimit));
    const double s1 = core::atof(sigma1.substr(0, kShortLimit));
    const double s5 = core::atof(sigma5.substr(0, kShortLimit));
    return verdictText(verdictLetter(v, s1, s5), v, s1, s5);
}

}  // namespace kavrel::engine
