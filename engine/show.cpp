#include "engine/show.h"

#include <algorithm>
#include <charconv>

#include "core/number_text.h"
#include "engine/verdict.h"

namespace kavrel::engine {

std::string textOf(const Shown& shown, double value) {
    switch (shown.form) {
        case Form::Count:
            return core::countText(value, shown.digits);
        case Form::Digits:
            return core::digitForm(value, shown.digits);
        case Form::Whole:
            break;
    }
    return core::format("%.0f", value);
}

std::string textOf(const Shown& shown, const std::optional<double>& value) {
    return value ? textOf(shown, *value) : std::string(kUndefined);
}

std::string ofTotal(std::int64_t count, std::int64_t total) {
    char text[48];
    char* end = std::to_chars(text, text + 20, count).ptr;
    end = std::copy_n(" of ", 4, end);
    end = std::to_chars(end, text + sizeof text, total).ptr;
    return std::string(text, end);
}

RunTexts textsOf(const TestValues& v, double observations) {
    using namespace shown;
    RunTexts t;
    t.observations = textOf(kObservations, observations);
    t.warpViolations = textOf(kWarpViolations, static_cast<double>(v.warp.pairs.size()));
    t.aboveDiagonal = ofTotal(v.warp.diagonal.above, v.warp.diagonal.total);
    t.belowDiagonal = ofTotal(v.warp.diagonal.below, v.warp.diagonal.total);
    t.garpViolations = textOf(kGarpViolations, static_cast<double>(v.garp.violations.size()));
    t.rho = textOf(kRho, v.tsur.rho);
    t.chiSquare1 = textOf(kChiSquare1, v.tsur.chiSquare1);
    t.chiSquare5 = textOf(kChiSquare5, v.tsur.chiSquare5);
    t.sigma1 = textOf(kSigma1, v.tsur.sigma1);
    t.sigma5 = textOf(kSigma5, v.tsur.sigma5);
    t.compareWith = textOf(kCompareWith, varianceOf(v.variance));
    t.iterations = std::to_string(v.tsur.iterations);
    t.verdict = verdictOfTexts(t.compareWith, t.sigma1, t.sigma5);
    return t;
}

}  // namespace kavrel::engine
