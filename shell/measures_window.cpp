#include "shell/measures_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "engine/measures_run.h"
#include "engine/show.h"
#include "measures/demand.h"
#include "platform/services.h"
#include "resources/measures_dialog.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::measures;
using measures::Stopped;

// The dialog measures once it is on the screen: its procedure posts this to itself.
constexpr unsigned kMeasureNow = platform::msg::kUser + 40;

// Each random data set costs an expenditure matrix of its own: for large data the
// dialog leaves the power to kavrel-batch rather than keep the person waiting.
bool powerFits(const measures::Demand& d) {
    const double work = static_cast<double>(engine::kDefaultDraws) * static_cast<double>(d.n) *
                        static_cast<double>(d.n) *
                        static_cast<double>(std::max<std::ptrdiff_t>(d.goods, 1));
    return work <= kMeasuresWork;
}

constexpr int kValueFields[] = {ids::kCceiGarp,       ids::kCceiWarp,          ids::kCceiSarp,
                                ids::kSarpViolations, ids::kHoutmanMaks,       ids::kVarian,
                                ids::kMoneyPumpLeast, ids::kMoneyPumpLargest,  ids::kPower,
                                ids::kPowerError,     ids::kPredictiveSuccess, ids::kHomothetic,
                                ids::kQuasilinear};

void clearValues(platform::Window& dialog) {
    for (int id : kValueFields)
        dialog.item(id).setText("");
    dialog.item(ids::kDraws).setText("");
}

// What the searches that are not proven have in common, or "" when all are proven.
std::string noteOf(const engine::MeasureValues& m) {
    bool work = false, time = false;
    std::string failure;
    auto take = [&](bool exact, Stopped why, const std::string& error) {
        if (exact)
            return;
        work = work || why == Stopped::Work;
        time = time || why == Stopped::Time;
        if (why == Stopped::Failed && failure.empty())
            failure = error.empty() ? "the solver ended without a proof" : error;
    };
    take(m.houtmanMaks->exact, m.houtmanMaks->stopped, m.houtmanMaks->error);
    take(m.varian->exact, m.varian->stopped, m.varian->error);
    take(!m.moneyPump->defined || m.moneyPump->exact, m.moneyPump->stopped, {});
    if (!failure.empty())
        return "Not proven: " + failure + ".";
    if (work && time)
        return kNotProvenWithinLimits;
    if (work)
        return kNotProvenWithinNodes;
    if (time)
        return kNotProvenWithinSeconds;
    return "";
}

std::string atAGlance(double value) {
    return engine::textOf(engine::shown::kMeasureAtAGlance, value);
}

void showPower(platform::Window& dialog, const engine::MeasureValues& m) {
    if (!m.power) {
        dialog.item(ids::kDraws).setText("Power not drawn for data this large: see kavrel-batch.");
        return;
    }
    dialog.item(ids::kPower).setText(atAGlance(m.power->bronars));
    dialog.item(ids::kPowerError).setText(atAGlance(m.power->standardError));
    dialog.item(ids::kPredictiveSuccess).setText(atAGlance(m.power->predictiveSuccess));
    dialog.item(ids::kDraws)
        .setText("Power from " + std::to_string(m.power->draws) + " random data sets, seed " +
                 std::to_string(m.power->seed) + ".");
}

// The measures, each as a person reads it at a glance; a search's best found says what it is.
void show(platform::Window& dialog, const engine::MeasureValues& m, std::ptrdiff_t n) {
    dialog.item(ids::kCceiGarp).setText(atAGlance(*m.ccei));
    dialog.item(ids::kCceiWarp).setText(atAGlance(*m.cceiWarp));
    dialog.item(ids::kCceiSarp).setText(atAGlance(*m.cceiSarp));
    dialog.item(ids::kSarpViolations)
        .setText(engine::textOf(engine::shown::kSarpViolations, *m.sarpViolations));
    dialog.item(ids::kHoutmanMaks).setText(keptText(m.houtmanMaks->kept, n, m.houtmanMaks->exact));
    dialog.item(ids::kVarian).setText(leastText(atAGlance(m.varian->index), m.varian->exact));
    if (m.moneyPump->defined) {
        dialog.item(ids::kMoneyPumpLeast)
            .setText(leastText(atAGlance(m.moneyPump->min), m.moneyPump->exact));
        dialog.item(ids::kMoneyPumpLargest).setText(atAGlance(m.moneyPump->max));
    } else {
        dialog.item(ids::kMoneyPumpLeast).setText(engine::kUndefined);
        dialog.item(ids::kMoneyPumpLargest).setText(engine::kUndefined);
    }
    showPower(dialog, m);
    if (m.harp)
        dialog.item(ids::kHomothetic)
            .setText(engine::cycleTestGlance(*m.harp, engine::shown::kHarpEfficiency));
    if (m.quasilinear)
        dialog.item(ids::kQuasilinear)
            .setText(engine::cycleTestGlance(*m.quasilinear, engine::shown::kQuasilinearGap));
    dialog.item(ids::kNote).setText(noteOf(m));
}

// The request kavrel-batch makes for every measure, with the same defaults but the
// person's limits of the searches.
engine::MeasureRequest requestFor(const measures::Demand& d, const MeasureLimits& limits) {
    engine::MeasureRequest request = engine::everyMeasure();
    request.power = powerFits(d);
    request.work.houtmanMaks = limits.nodes;
    request.work.varian = limits.nodes;
    request.timeLimit = static_cast<double>(limits.seconds);
    return request;
}

// Measures the data the main window holds as long work, then shows the values; a run
// the person cancelled shows none.
void measure(platform::Window& dialog, const MeasureLimits& limits) {
    clearValues(dialog);
    dialog.item(ids::kNote).setText(kMeasuringNote);
    const measures::Demand d = measures::demandOf(core::state());
    const engine::MeasureRequest request = requestFor(d, limits);
    engine::MeasureValues values;
    const platform::WorkEnd end =
        platform::runWork(&dialog, kMeasuresWorkTitle, [&](platform::WorkProgress& progress) {
            engine::MeasureWatch watch;
            watch.cancel = &progress.cancelFlag();
            watch.step = [&](const std::string& name, int step, int steps) {
                progress.report("Measuring: " + name + " (" + std::to_string(step + 1) + " of " +
                                    std::to_string(steps) + ")",
                                step, steps);
            };
            values = engine::measuresOfState(request, watch);
        });
    if (end == platform::WorkEnd::Cancelled || values.cancelled) {
        dialog.item(ids::kNote).setText(kCancelledNote);
        return;
    }
    show(dialog, values, d.n);
}

// The limits typed into the dialog, or nothing (the person is told) when they are not
// whole numbers in their ranges.
std::optional<MeasureLimits> typedLimits(platform::Window& dialog) {
    const auto nodes =
        core::wholeIn<std::int64_t>(dialog.item(ids::kNodeLimit).text(), kLeastLimit, kMostNodes);
    const auto seconds = core::wholeIn<std::int64_t>(dialog.item(ids::kSecondsLimit).text(),
                                                     kLeastLimit, kMostSeconds);
    if (nodes && seconds)
        return MeasureLimits{*nodes, *seconds};
    platform::beep();
    platform::messageBox(&dialog, limitsRefusal(), "Measures", platform::Icon::Exclamation);
    return std::nullopt;
}

void open(platform::Window& dialog) {
    const MeasureLimits limits = measureLimits();
    dialog.item(ids::kNodeLimit).setText(std::to_string(limits.nodes));
    dialog.item(ids::kSecondsLimit).setText(std::to_string(limits.seconds));
    dialog.item(ids::kNote).setText(kMeasuringNote);
    platform::postMessage(dialog, kMeasureNow);
}

}  // namespace

MeasureLimits measureLimits() {
    const core::AnalysisState& s = core::state();
    MeasureLimits limits;
    if (s.measureNodes > 0)
        limits.nodes = s.measureNodes;
    if (s.measureSeconds > 0)
        limits.seconds = s.measureSeconds;
    return limits;
}

void setMeasureLimits(const MeasureLimits& limits) {
    core::AnalysisState& s = core::state();
    s.measureNodes = limits.nodes;
    s.measureSeconds = limits.seconds;
}

std::string keptText(std::int64_t kept, std::int64_t of, bool proven) {
    const std::string count = engine::ofTotal(kept, of);
    return proven ? count : "at least " + count + " \u2014 not proven largest";
}

std::string limitsRefusal() {
    const std::string least = std::to_string(kLeastLimit);
    return "The search limits are whole numbers: solver nodes from " + least + " to " +
           std::to_string(kMostNodes) + ", seconds from " + least + " to " +
           std::to_string(kMostSeconds) + ".";
}

std::string leastText(const std::string& value, bool proven) {
    return proven ? value : "at most " + value + " \u2014 not proven least";
}

bool MEASURESPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                  std::intptr_t) {
    if (message == kMeasureNow) {
        if (!dialog.ended())
            measure(dialog, measureLimits());
        return true;
    }
    if (message == platform::msg::kCommand && static_cast<int>(wParam) == ids::kCompute) {
        if (const auto limits = typedLimits(dialog)) {
            setMeasureLimits(*limits);
            measure(dialog, *limits);
        }
        return true;
    }
    return platform::valuesDialogProcedure(dialog, message, wParam, ids::kHelp,
                                           kMeasuresHelpContext, open);
}

}  // namespace kavrel::shell
