// The measures kavrel-batch adds to a run (--measures, --efficiency, --draws, --seed,
// --time-limit):
// which were asked for, and their values over the data the run analysed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "measures/axioms.h"
#include "measures/demand.h"
#include "measures/power.h"

namespace kavrel::batch {

struct MeasureRequest {
    bool ccei = false;    // the efficiency index of GARP, WARP and SARP
    bool axioms = false;  // the SARP count at e = 1
    bool power = false;   // Bronars' power and the predictive success
    bool houtmanMaks = false;
    bool varian = false;
    bool moneyPump = false;  // the least and largest money pump index
    double timeLimit = 60;   // seconds for each index that needs a search
    std::optional<double> efficiency;  // the three counts at this e
    std::int64_t draws = 1000;
    std::uint64_t seed = 1;

    bool any() const {
        return ccei || axioms || power || houtmanMaks || varian || moneyPump || efficiency;
    }
};

// Takes NAMES, comma-separated from ccei, axioms, hm, varian, mpi, power, or all for every
// one; the error names what it did not know.
std::optional<std::string> takeMeasureNames(const std::string& names, MeasureRequest& request);

struct MeasureValues {
    std::optional<double> ccei, cceiWarp, cceiSarp;
    std::optional<std::int64_t> sarpViolations;
    std::optional<measures::Power> power;
    struct HoutmanMaks {
        std::int64_t kept = 0;
        std::vector<double> dropped;  // their labels
        bool exact = true;
    };
    std::optional<HoutmanMaks> houtmanMaks;
    struct Varian {
        double index = 0;
        std::vector<double> efficiencies;
        bool exact = true;
    };
    std::optional<Varian> varian;
    struct MoneyPump {
        bool defined = true;
        double min = 0, max = 0;
        bool exact = true;
    };
    std::optional<MoneyPump> moneyPump;
    struct AtEfficiency {
        double e = 1;
        measures::AxiomCounts violations;
    };
    std::optional<AtEfficiency> atEfficiency;

    bool any() const {
        return ccei || sarpViolations || power || houtmanMaks || varian || moneyPump ||
               atEfficiency;
    }
};

// The measures asked for over d, whose observation i is labelled label(i); the power's
// draws in `powerParts` parts (0: one a core).
MeasureValues measureValues(const measures::Demand& d, const MeasureRequest& request,
                            const std::function<double(std::ptrdiff_t)>& label,
                            std::size_t powerParts = 0);

// The measures asked for, over the observations of the analysis state.
MeasureValues computeMeasures(const MeasureRequest& request);

}  // namespace kavrel::batch
