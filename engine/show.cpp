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
        case Form::Shortest:
            return core::shortestForm(value);
        case Form::Whole:
            break;
    }
    return core::format("%.0f", value);
}

std::string textOf(const Shown& shown, std::int64_t value) {
    return shown.form == Form::Whole ? std::to_string(value)
                                     : textOf(shown, static_cast<double>(value));
}

std::string textOf(const Shown& shown, const std::optional<double>& value) {
    if (value)
        return textOf(shown, *value);
    return shown.form == Form::Shortest ? std::string() : std::string(kUndefined);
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
    t.iterations = textOf(kIterations, v.tsur.iterations);
    t.verdict = verdictOfTexts(t.compareWith, t.sigma1, t.sigma5);
    return t;
}

std::string verdictText(const RunTexts& texts) {
    return texts.verdict ? std::string(1, texts.verdict) : std::string();
}

void describeTexts(const RunTexts& t, ValueSink& sink) {
    using namespace shown;
    const std::pair<const Shown&, const std::string&> texts[] = {
        {kObservations, t.observations},
        {kWarpViolations, t.warpViolations},
        {kAboveDiagonal, t.aboveDiagonal},
        {kBelowDiagonal, t.belowDiagonal},
        {kGarpViolations, t.garpViolations},
        {kRho, t.rho},
        {kChiSquare1, t.chiSquare1},
        {kChiSquare5, t.chiSquare5},
        {kSigma1, t.sigma1},
        {kSigma5, t.sigma5},
        {kCompareWith, t.compareWith},
        {kIterations, t.iterations}};
    for (const auto& [shown, text] : texts)
        sink.text(shown.column, text);
}

namespace {

// " within the work limit", " within the time limit": what stopped a search.
std::string limitName(measures::Stopped stopped) {
    switch (stopped) {
        case measures::Stopped::Time:
            return " within the time limit";
        case measures::Stopped::Failed:
            return ": the solver failed";
        default:
            return " within the work limit";
    }
}
std::string notProven(measures::Stopped stopped) {
    return stopped == measures::Stopped::No ? "" : " (not proven best" + limitName(stopped) + ")";
}

// "LABEL VALUE" of a value within a line.
template <typename Value>
std::string labelled(const Shown& shown, Value value) {
    return std::string(shown.label) + " " + textOf(shown, value);
}

std::string houtmanMaksLine(const MeasureValues::HoutmanMaks& hm) {
    using namespace shown;
    std::string line =
        std::string(kHoutmanMaks.label) + ": " + textOf(kHmKept, hm.kept) + " " + kHmKept.label;
    if (!hm.dropped.empty()) {
        line.append(", ").append(kHmDropped.label);
        for (double label : hm.dropped)
            line.append(" ").append(textOf(kHmDropped, label));
    }
    return line + notProven(hm.stopped);
}

std::string moneyPumpLine(const MeasureValues::MoneyPump& pump) {
    using namespace shown;
    const std::string line = std::string(kMoneyPump.label) + ": ";
    if (!pump.defined)
        return line + kUndefined + " (an observation among those that violate GARP spends nothing)";
    return line + labelled(kMpiMin, pump.min) + ", " + labelled(kMpiMax, pump.max) +
           " of a violating cycle's spending" +
           (pump.exact ? "" : " (the least not proven" + limitName(pump.stopped) + ")");
}

const char* verdictWord(const MeasureValues::CycleTest& t) {
    return t.holds ? "holds" : "fails";
}

// "LABEL: holds|fails, VALUE, least cycle L1 L2 ..."
std::string cycleTestLine(const Group& test, const Shown& value, const Shown& cycle,
                          const MeasureValues::CycleTest& t) {
    std::string line =
        std::string(test.label) + ": " + verdictWord(t) + ", " + labelled(value, t.value);
    if (!t.cycle.empty()) {
        line.append(", ").append(cycle.label);
        for (double label : t.cycle)
            line.append(" ").append(textOf(cycle, label));
    }
    return line;
}

std::vector<std::string> powerLines(const measures::Power& power) {
    using namespace shown;
    return {std::string(kBronars.label) + ": " + textOf(kBronars, power.bronars) + " (" +
                labelled(kPowerStandardError, power.standardError) + ", " +
                textOf(kDraws, power.draws) + " " + kDraws.label + ", " + kSeed.label + " " +
                std::to_string(power.seed) + ")",
            std::string(kPredictiveSuccess.label) + ": " +
                textOf(kPredictiveSuccess, power.predictiveSuccess)};
}

}  // namespace

std::string cycleTestGlance(const MeasureValues::CycleTest& t, const Shown& value) {
    if (!t.error.empty())
        return t.error;
    if (t.holds)
        return verdictWord(t);
    return std::string(verdictWord(t)) + ", " + value.label + " " +
           textOf(shown::kMeasureAtAGlance, t.value);
}

std::vector<std::string> measureLines(const MeasureValues& m) {
    using namespace shown;
    std::vector<std::string> lines;
    if (m.ccei)
        lines.push_back(std::string(kCceiIndices.label) + ": " + labelled(kCcei, *m.ccei) + ", " +
                        labelled(kCceiWarp, *m.cceiWarp) + ", " + labelled(kCceiSarp, *m.cceiSarp));
    if (m.sarpViolations)
        lines.push_back(std::string(kSarpViolations.label) + ": " +
                        textOf(kSarpViolations, *m.sarpViolations));
    if (m.houtmanMaks)
        lines.push_back(houtmanMaksLine(*m.houtmanMaks));
    if (m.varian)
        lines.push_back(std::string(kVarian.label) + ": " + textOf(kVarianIndex, m.varian->index) +
                        notProven(m.varian->stopped));
    if (m.moneyPump)
        lines.push_back(moneyPumpLine(*m.moneyPump));
    if (m.harp)
        lines.push_back(cycleTestLine(kHarp, kHarpEfficiency, kHarpCycle, *m.harp));
    if (m.quasilinear)
        lines.push_back(
            cycleTestLine(kQuasilinear, kQuasilinearGap, kQuasilinearCycle, *m.quasilinear));
    if (m.power)
        for (std::string& line : powerLines(*m.power))
            lines.push_back(std::move(line));
    if (m.atEfficiency) {
        const measures::AxiomCounts& v = m.atEfficiency->violations;
        lines.push_back(labelled(kEfficiency, m.atEfficiency->e) + ": " +
                        labelled(kGarpAtE, v.garp) + ", " + labelled(kSarpAtE, v.sarp) + ", " +
                        labelled(kWarpAtE, v.warp) + " violations");
    }
    return lines;
}

}  // namespace kavrel::engine
