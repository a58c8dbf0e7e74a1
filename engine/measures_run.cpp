/*
 * Runs the measures a request asks for over one demand data set and writes their values to a sink.
 * stepsOf turns the request into an ordered list, measureValues walks it with a cancel check
 * before and after each step, and measure fills the fields that belong to the step. A field left
 * empty was not measured, and describeMeasures and errors pass over it. For the program's state a
 * finished run is stored with a mark of the expenditures, and lastMeasuresOfState returns it only
 * while that mark matches. The mutex guards this stored result, not the rest of the state.
 */
#include "engine/measures_run.h"

#include <any>
#include <limits>
#include <mutex>
#include <tuple>
#include <utility>

#include "core/analysis_state.h"
#include "core/worker_pool.h"
#include "engine/show.h"
#include "measures/ccei.h"
#include "measures/demand.h"
#include "measures/homothetic.h"
#include "measures/houtman_maks.h"
#include "measures/money_pump.h"
#include "measures/quasilinear.h"
#include "measures/varian.h"

namespace kavrel::engine {
namespace {

measures::Budget budgetOf(const MeasureRequest& r, std::int64_t work, std::int64_t defaultWork,
                          const MeasureWatch& watch) {
    // A work limit of zero or less takes the default; the time limit goes through as it stands.
    return {work > 0 ? work : defaultWork, r.timeLimit, watch.cancel};
}

// Observations from which the three efficiency searches run side by side.
constexpr std::ptrdiff_t kSideBySideFrom = 128;

// The three efficiency indices. The searches are independent: on a large data set side by
// side, each on the cores the others leave (their serial steps, the components' passes and
// the choice of the middle candidate, overlap); a small one is done before handing parts
// out would pay, the three sharing what they read (cceiOfEach).
void measureCcei(const measures::Demand& d, const std::atomic<bool>* cancel,
                 MeasureValues& values) {
    // The two arrays are paired by position, so they must keep the same order. Each part writes an
    // optional of its own, so the parts need no lock between them.
    constexpr measures::Axiom axioms[] = {measures::Axiom::Garp, measures::Axiom::Warp,
                                          measures::Axiom::Sarp};
    std::optional<double>* indices[] = {&values.ccei, &values.cceiWarp, &values.cceiSarp};
    auto search = [&](std::size_t k) { *indices[k] = measures::ccei(axioms[k], d, cancel); };
    // A set of 128 observations is handed out in three parts, one of 127 goes through the shared
    // pass below.
    if (d.n >= kSideBySideFrom) {
        core::runParts(3, search);
        return;
    }
    const measures::CceiIndices each = measures::cceiOfEach(d, cancel);
    values.ccei = each.garp;
    values.cceiWarp = each.warp;
    values.cceiSarp = each.sarp;
}

// The measures of a request, in the order a run makes them, each named as `step` hears it:
// by its label.
enum class Step {
    // The values index kStepNames, so a step added or moved here must be added or moved there as
    // well.
    Ccei,
    Axioms,
    Power,
    HoutmanMaks,
    Varian,
    MoneyPump,
    Harp,
    Quasilinear,
    AtEfficiency
};
constexpr const char* kStepNames[] = {
    shown::kCceiIndices.label, shown::kSarpViolations.label, shown::kBronars.label,
    shown::kHoutmanMaks.label, shown::kVarian.label,         shown::kMoneyPump.label,
    shown::kHarp.label,        shown::kQuasilinear.label,    shown::kAtEfficiency.label};

std::vector<Step> stepsOf(const MeasureRequest& r) {
    std::vector<Step> steps;
    // The order of these entries is the order of the run. An efficiency level is a value and not a
    // flag, so its presence is what asks for the last step.
    const std::pair<bool, Step> asked[] = {{r.ccei, Step::Ccei},
                                           {r.axioms, Step::Axioms},
                                           {r.power, Step::Power},
                                           {r.houtmanMaks, Step::HoutmanMaks},
                                           {r.varian, Step::Varian},
                                           {r.moneyPump, Step::MoneyPump},
                                           {r.harp, Step::Harp},
                                           {r.quasilinear, Step::Quasilinear},
                                           {r.efficiency.has_value(), Step::AtEfficiency}};
    for (const auto& [wanted, step] : asked)
        if (wanted)
            steps.push_back(step);
    return steps;
}

void measureHoutmanMaks(const measures::Demand& d, const MeasureRequest& request,
                        const std::function<double(std::ptrdiff_t)>& label,
                        const MeasureWatch& watch, MeasureValues& values) {
    const measures::HoutmanMaks hm = measures::houtmanMaks(
        d, budgetOf(request, request.work.houtmanMaks, kDefaultSolverWork, watch));
    // The dropped list starts empty because the search gives indices of observations, which are
    // turned into labels one by one below.
    MeasureValues::HoutmanMaks shown{hm.kept, {}, hm.exact, hm.stopped, hm.error};
    for (std::ptrdiff_t i : hm.dropped)
        shown.dropped.push_back(label(i));
    values.houtmanMaks = shown;
}

// A cycle of observations by their labels.
std::vector<double> labelsOf(const std::vector<std::ptrdiff_t>& cycle,
                             const std::function<double(std::ptrdiff_t)>& label) {
    // Keeps the order of the cycle; an empty cycle gives an empty list.
    std::vector<double> labels;
    for (std::ptrdiff_t i : cycle)
        labels.push_back(label(i));
    return labels;
}

// Makes one measure and writes only the fields of its own step, so what earlier steps found stays
// in place when a later one is cancelled.
void measure(Step step, const measures::Demand& d, const MeasureRequest& request,
             const std::function<double(std::ptrdiff_t)>& label, std::size_t powerParts,
             const MeasureWatch& watch, MeasureValues& values) {
    switch (step) {
        case Step::Ccei:
            measureCcei(d, watch.cancel, values);
            break;
        case Step::Axioms:
            // Level 1.0 is the test without any relaxation. Only the SARP count is kept here; the
            // step at a chosen efficiency keeps the whole result.
            values.sarpViolations = measures::violationsAt(d, 1.0).sarp;
            break;
        case Step::Power:
            values.power =
                measures::bronarsPower(d, request.draws, request.seed, powerParts, watch.cancel);
            break;
        case Step::HoutmanMaks:
            measureHoutmanMaks(d, request, label, watch, values);
            break;
        case Step::Varian: {
            const measures::VarianIndex v = measures::varianIndex(
                d, budgetOf(request, request.work.varian, kDefaultSolverWork, watch));
            values.varian =
                MeasureValues::Varian{v.index, v.efficiencies, v.exact, v.stopped, v.error};
            break;
        }
        case Step::MoneyPump: {
            const measures::MoneyPump pump = measures::moneyPump(
                d, budgetOf(request, request.work.moneyPump, kDefaultPumpWork, watch));
            // `defined` is carried along with the bounds, since min and max must not be shown
            // without it: describeSearches writes NaN in their place.
            values.moneyPump = MeasureValues::MoneyPump{pump.defined, pump.min, pump.max,
                                                        pump.exact, pump.stopped};
            break;
        }
        case Step::Harp: {
            const measures::Homothetic h = measures::homothetic(d, watch.cancel);
            values.harp =
                MeasureValues::CycleTest{h.holds, h.efficiency, labelsOf(h.cycle, label), h.error};
            break;
        }
        case Step::Quasilinear: {
            const measures::Quasilinear q = measures::quasilinear(d, watch.cancel);
            // The same struct holds the efficiency of the HARP test and the gap of this one, so
            // what its value means depends on the field it is read from. No error is passed on
            // here.
            values.quasilinear = MeasureValues::CycleTest{q.holds, q.gap, labelsOf(q.cycle, label)};
            break;
        }
        case Step::AtEfficiency:
            // The dereference needs a level to be there; stepsOf puts this step in the list only
            // when there is one.
            values.atEfficiency = MeasureValues::AtEfficiency{
                *request.efficiency, measures::violationsAt(d, *request.efficiency)};
            break;
    }
}

}  // namespace

MeasureRequest everyMeasure() {
    MeasureRequest request;
    // Each flag is set through its member pointer, so a measure entered in kMeasureNames is asked
    // for here without a change to this loop. Fields not in that table keep their defaults.
    for (const auto& [name, member] : kMeasureNames)
        request.*member = true;
    return request;
}

MeasureValues measureValues(const measures::Demand& d, const MeasureRequest& request,
                            const std::function<double(std::ptrdiff_t)>& label,
                            std::size_t powerParts, const MeasureWatch& watch) {
    MeasureValues values;
    const std::vector<Step> steps = stepsOf(request);
    // A watch without a cancel flag counts as not cancelled.
    auto cancelled = [&] { return watch.cancel && watch.cancel->load(); };
    for (std::size_t k = 0; k < steps.size() && !values.cancelled; ++k) {
        // Looked at before the step is announced, so that after a cancel no further step is heard
        // of or begun.
        values.cancelled = cancelled();
        if (values.cancelled)
            break;
        // The position counts from 0 among the steps asked for, not among those that exist: with
        // three wanted, the calls carry 0, 1 and 2, each with the total 3.
        if (watch.step)
            watch.step(kStepNames[static_cast<int>(steps[k])], static_cast<int>(k),
                       static_cast<int>(steps.size()));
        measure(steps[k], d, request, label, powerParts, watch, values);
        // Looked at again because a search cut short may have left an unfinished value. This also
        // catches a cancel during the last step, after which the loop makes no further round. The
        // values made so far are returned with the flag set, so a caller must test it before using
        // them.
        values.cancelled = cancelled();
    }
    return values;
}

std::string MeasureValues::errors() const {
    // Joins the errors into one line, each as its key, a colon and the text, with a semicolon
    // between two; empty when there is nothing to tell. The quasilinear test is not asked, as
    // measure passes on no error for it.
    std::string all;
    auto add = [&](const char* name, const std::string& error) {
        if (!error.empty())
            all.append(all.empty() ? "" : "; ").append(name).append(": ").append(error);
    };
    // The clock's guard is the one stop that may differ from run to run: said too.
    auto stopped = [](measures::Stopped why, const std::string& error) {
        // The clock's words take the place of the search's own error, so a search adds one message
        // at most.
        return why == measures::Stopped::Time ? std::string(kStoppedByTheClock) : error;
    };
    // each search by its object's key in the layout
    if (houtmanMaks)
        add(shown::kHoutmanMaks.key, stopped(houtmanMaks->stopped, houtmanMaks->error));
    if (varian)
        add(shown::kVarian.key, stopped(varian->stopped, varian->error));
    // This search brings no error text, so only a stop by the clock is told here; its other stops
    // show in the name that describeSearch writes.
    if (moneyPump)
        add(shown::kMoneyPump.key, stopped(moneyPump->stopped, {}));
    if (harp)
        add(shown::kHarp.key, harp->error);
    return all;
}

namespace {

using namespace shown;

// A search's outcome beside its value.
void describeSearch(ValueSink& sink, const Shown& exactRow, bool exact, measures::Stopped stopped,
                    const std::string& error) {
    // Writes into the group its caller has opened, and so must be called before that group is
    // closed. The error's key is left out when there is none, so a reader of the output cannot
    // count on it.
    sink.boolean(exactRow.key, exact);
    sink.text(kStopped.key, measures::stoppedName(stopped));
    if (!error.empty())
        sink.text(kSearchError.key, error);
}

// A search that was not made writes nothing at all, not even an empty group. Each open needs its
// close before the next group begins, or that one would be nested inside it.
void describeSearches(const MeasureValues& m, ValueSink& sink) {
    if (m.houtmanMaks) {
        const MeasureValues::HoutmanMaks& hm = *m.houtmanMaks;
        sink.open(kHoutmanMaks.key);
        sink.integer(kHmKept.key, hm.kept);
        sink.labels(kHmDropped.key, hm.dropped);
        describeSearch(sink, kHmExact, hm.exact, hm.stopped, hm.error);
        sink.close();
    }
    if (m.varian) {
        const MeasureValues::Varian& v = *m.varian;
        sink.open(kVarian.key);
        sink.number(kVarianIndex.key, v.index);
        sink.numbers(kVarianEfficiencies.key, v.efficiencies);
        describeSearch(sink, kVarianExact, v.exact, v.stopped, v.error);
        sink.close();
    }
    if (m.moneyPump) {
        const MeasureValues::MoneyPump& pump = *m.moneyPump;
        // undefined where a share of the spending means nothing
        const double undefined = std::numeric_limits<double>::quiet_NaN();
        sink.open(kMoneyPump.key);
        // Both rows are written in either case, so the group has the same keys whether the index
        // is defined or not.
        sink.number(kMpiMin.key, pump.defined ? pump.min : undefined);
        sink.number(kMpiMax.key, pump.defined ? pump.max : undefined);
        describeSearch(sink, kMpiExact, pump.exact, pump.stopped, {});
        sink.close();
    }
}

}  // namespace

void describeMeasures(const MeasureValues& m, ValueSink& sink) {
    using namespace shown;
    // measureCcei sets the three indices together, so testing the first is enough to dereference
    // all of them; code that sets only one would break this.
    if (m.ccei) {
        sink.number(kCcei.key, *m.ccei);
        sink.number(kCceiWarp.key, *m.cceiWarp);
        sink.number(kCceiSarp.key, *m.cceiSarp);
    }
    if (m.sarpViolations) {
        sink.open(kSarp.key);
        sink.integer(kSarpViolations.key, *m.sarpViolations);
        sink.close();
    }
    describeSearches(m, sink);
    // The two cycle tests differ only in their keys, so one loop writes both. The tuples hold
    // references into `m` and the layout's rows, and no results are copied.
    const std::tuple<const std::optional<MeasureValues::CycleTest>&, const Group&, const Shown&,
                     const Shown&, const Shown&>
        cycleTests[] = {
            {m.harp, kHarp, kHarpHolds, kHarpEfficiency, kHarpCycle},
            {m.quasilinear, kQuasilinear, kQuasilinearHolds, kQuasilinearGap, kQuasilinearCycle}};
    for (const auto& [test, group, holds, value, cycle] : cycleTests)
        if (test) {
            sink.open(group.key);
            sink.boolean(holds.key, test->holds);
            sink.number(value.key, test->value);
            sink.labels(cycle.key, test->cycle);
            if (!test->error.empty())
                sink.text(kSearchError.key, test->error);
            sink.close();
        }
    if (m.power) {
        sink.open(kPower.key);
        sink.number(kBronars.key, m.power->bronars);
        sink.integer(kDraws.key, m.power->draws);
        sink.natural(kSeed.key, m.power->seed);
        sink.number(kPowerStandardError.key, m.power->standardError);
        sink.close();
        // Written after the group is closed, so it stands beside the power group and not within
        // it.
        sink.number(kPredictiveSuccess.key, m.power->predictiveSuccess);
    }
    if (m.atEfficiency) {
        sink.open(kAtEfficiency.key);
        // The level goes out with the counts, which hold only for that level.
        sink.number(kEfficiency.key, m.atEfficiency->e);
        sink.integer(kGarpAtE.key, m.atEfficiency->violations.garp);
        sink.integer(kSarpAtE.key, m.atEfficiency->violations.sarp);
        sink.integer(kWarpAtE.key, m.atEfficiency->violations.warp);
        sink.close();
    }
}

namespace {

// The last measures of the state, with the expenditures they were measured over: the
// state's lastMeasures.
struct StateMeasures {
    MeasureValues values;
    // lastMeasuresOfState compares this with the state's present mark to tell whether the values
    // still belong to its data.
    core::ExpenditureMark over;
};

// Guards the state's lastMeasures: measuresOfState may run on a thread of its own while
// lastMeasuresOfState is asked on another.
std::mutex& lastMeasuresGuard() {
    // Made on the first call; the language has this done once even when two threads arrive
    // together.
    static std::mutex guard;
    return guard;
}

}  // namespace

// Measures the state's data and leaves lastMeasures as it was; measuresOfState adds the storing.
MeasureValues measuresOfStateAside(const MeasureRequest& request, const MeasureWatch& watch) {
    const core::AnalysisState& s = core::state();
    return measureValues(
        measures::demandOf(s), request,
        [&](std::ptrdiff_t i) { return core::element(s.ptr_TotalData, s.columnsT, i + 1, 1); }, 0,
        watch);
}

MeasureValues measuresOfState(const MeasureRequest& request, const MeasureWatch& watch) {
    core::AnalysisState& s = core::state();
    MeasureValues values = measuresOfStateAside(request, watch);
    // A cancelled run is no result: the last one stays what it was.
    if (values.cancelled)
        return values;
    // Locked only after the measuring, so that a call of lastMeasuresOfState does not wait for a
    // long run.
    std::lock_guard<std::mutex> hold(lastMeasuresGuard());
    s.lastMeasures = StateMeasures{values, core::expenditureMark(s)};
    return values;
}

std::optional<MeasureValues> lastMeasuresOfState() {
    const core::AnalysisState& s = core::state();
    std::lock_guard<std::mutex> hold(lastMeasuresGuard());
    // Given a pointer, any_cast returns null instead of throwing when nothing has been stored yet.
    const auto* last = std::any_cast<StateMeasures>(&s.lastMeasures);
    if (!last || last->over != core::expenditureMark(s))
        return std::nullopt;
    // The copy is made while the lock is held, so a later run cannot change what the caller has
    // received.
    return last->values;
}

}  // namespace kavrel::engine
