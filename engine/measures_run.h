// The measures a run may add to its tests: which were asked for, with what budget, and
// their values over the data the run analysed. One request for every front end, with one
// set of defaults: the desktop's Measures dialog, kavrel-batch and a panel's subjects ask
// alike and get the same values.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/value_sink.h"
#include "measures/axioms.h"
#include "measures/budget.h"
#include "measures/demand.h"
#include "measures/money_pump.h"
#include "measures/power.h"

namespace kavrel::engine {

// The defaults of a request.
inline constexpr std::int64_t kDefaultDraws = 1000;
// The work of the searches: solver nodes (Houtman-Maks, Varian), relations looked at
// (the least money pump).
inline constexpr std::int64_t kDefaultSolverWork = measures::kDefaultWork;
inline constexpr std::int64_t kDefaultPumpWork = measures::kDefaultPumpWork;
inline constexpr std::uint64_t kDefaultSeed = 1;
inline constexpr double kDefaultSeconds = 60;  // the wall-clock guard of each searching measure

// What a panel's row says of a search the wall-clock guard stopped: its value is the
// best found by then, and may differ from run to run.
inline constexpr const char* kStoppedByTheClock = "stopped by the time limit";

struct MeasureRequest {
    bool ccei = false;    // the efficiency index of GARP, WARP and SARP
    bool axioms = false;  // the SARP count at e = 1
    bool power = false;   // Bronars' power and the predictive success
    bool houtmanMaks = false;
    bool varian = false;
    bool moneyPump = false;    // the least and largest money pump index
    bool harp = false;         // homotheticity and its efficiency
    bool quasilinear = false;  // quasilinearity (cyclical monotonicity) and its gap
    // The work each index that needs a search may spend, in its own steps (0: the
    // measure's default: measures::kDefaultWork solver nodes, measures::kDefaultPumpWork
    // relations looked at), and the wall-clock guard of each (0: none).
    struct Work {
        std::int64_t houtmanMaks = 0, varian = 0, moneyPump = 0;
    } work;
    double timeLimit = kDefaultSeconds;
    std::optional<double> efficiency;  // the three counts at this e
    std::int64_t draws = kDefaultDraws;
    std::uint64_t seed = kDefaultSeed;

    bool any() const {
        return ccei || axioms || power || houtmanMaks || varian || moneyPump || harp ||
               quasilinear || efficiency;
    }
};

// The measures by the names a request gives them (--measures, measures=), in order.
inline constexpr std::pair<const char*, bool MeasureRequest::*> kMeasureNames[] = {
    {"ccei", &MeasureRequest::ccei},      {"axioms", &MeasureRequest::axioms},
    {"hm", &MeasureRequest::houtmanMaks}, {"varian", &MeasureRequest::varian},
    {"mpi", &MeasureRequest::moneyPump},  {"power", &MeasureRequest::power},
    {"harp", &MeasureRequest::harp},      {"quasilinear", &MeasureRequest::quasilinear},
};

// The name that asks for every measure of kMeasureNames.
inline constexpr const char* kEveryMeasureName = "all";

// Every measure, with the defaults.
MeasureRequest everyMeasure();

struct MeasureValues {
    std::optional<double> ccei, cceiWarp, cceiSarp;
    std::optional<std::int64_t> sarpViolations;
    std::optional<measures::Power> power;
    struct HoutmanMaks {
        std::int64_t kept = 0;
        std::vector<double> dropped;  // their labels
        bool exact = true;
        measures::Stopped stopped = measures::Stopped::No;
        std::string error;  // when the solver failed: how
    };
    std::optional<HoutmanMaks> houtmanMaks;
    struct Varian {
        double index = 0;
        std::vector<double> efficiencies;
        bool exact = true;
        measures::Stopped stopped = measures::Stopped::No;
        std::string error;  // when the solver failed: how
    };
    std::optional<Varian> varian;
    struct MoneyPump {
        bool defined = true;
        double min = 0, max = 0;
        bool exact = true;
        measures::Stopped stopped = measures::Stopped::No;
    };
    std::optional<MoneyPump> moneyPump;
    // Whether every cycle passes the test, the cycle of the least value (by the
    // observations' labels) and that value: the homothetic efficiency (at most 1), the
    // quasilinear gap (a share of the cycle's spending, at most 0).
    struct CycleTest {
        bool holds = true;
        double value = 0;
        std::vector<double> cycle;
        std::string error;  // when it could not be made: why
    };
    std::optional<CycleTest> harp, quasilinear;
    struct AtEfficiency {
        double e = 1;
        measures::AxiomCounts violations;
    };
    std::optional<AtEfficiency> atEfficiency;

    // The run was cancelled (MeasureWatch): the values are incomplete and are no result.
    bool cancelled = false;

    bool any() const {
        return ccei || sarpViolations || power || houtmanMaks || varian || moneyPump || harp ||
               quasilinear || atEfficiency;
    }
    // How the measures that failed failed, or that the time limit stopped
    // ("houtman_maks: ...; mpi: ..."), empty when none did.
    std::string errors() const;
};

// How a caller follows a run of the measures and may stop it. `step` hears each measure
// as it begins: its name, its number from 0 and how many the run makes. Once `cancel` is
// set (from any thread), the searches stop at their next look, no further measure
// begins, and the values come back marked cancelled. Neither changes a value of a run
// that is not cancelled.
struct MeasureWatch {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(const std::string& name, int step, int steps)> step;
};

// The measures asked for over d, whose observation i is labelled label(i); the power's
// draws in `powerParts` parts (0: one a core; the value is the same for any number).
MeasureValues measureValues(const measures::Demand& d, const MeasureRequest& request,
                            const std::function<double(std::ptrdiff_t)>& label,
                            std::size_t powerParts = 0, const MeasureWatch& watch = {});

// The measures' values in their one layout (the JSON's "measures" object, without the
// object itself): each search with its value, whether it is exact, what stopped it
// ("no", "work", "time", "failed") and how it failed.
void describeMeasures(const MeasureValues& values, ValueSink& sink);

// The measures asked for, over the observations of the analysis state.
MeasureValues measuresOfState(const MeasureRequest& request, const MeasureWatch& watch = {});
// The same, leaving what lastMeasuresOfState gives as it was: for a picture or an export
// that needs some values, which must not stand in for the last Measures run.
MeasureValues measuresOfStateAside(const MeasureRequest& request, const MeasureWatch& watch = {});
// What measuresOfState gave last, uncancelled, while the state's expenditures are still
// the ones it measured (none read, described or transformed since); a copy, safe on any
// thread.
std::optional<MeasureValues> lastMeasuresOfState();

}  // namespace kavrel::engine
