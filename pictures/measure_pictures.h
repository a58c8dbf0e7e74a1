// Pictures of the measures of one data set: the efficiencies by observation, and the
// violations of Bronars' random data against the observed data's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measures/demand.h"
#include "platform/scene.h"

namespace kavrel::pictures {

struct Efficiencies {
    std::vector<std::string> labels;  // one an observation
    std::vector<double> garpe;        // the GARPe iteration's e_i
    std::vector<double> varian;       // Varian's e_i; empty when not computed
    std::optional<double> ccei;       // the critical cost efficiency index of GARP
};

// A dot plot by observation over the efficiencies' range up to 1 (role "dot", series
// "GARPe" filled and "Varian" rings), the CCEI as a level ("line" key "ccei") named in the
// legend.
platform::Scene efficiencyScene(const Efficiencies& e, const std::string& title);

// The GARP violations (ordered pairs) of each of `draws` of Bronars' random data sets of
// `seed` (measures/power.h), draw k at [k].
std::vector<std::int64_t> drawnViolations(const measures::Demand& d, std::int64_t draws,
                                          std::uint64_t seed);
// How many draws a picture of n observations and `goods` goods may make: at most
// `wanted`, fewer where each draw's test would take long, never fewer than 10.
std::int64_t drawsForPicture(std::ptrdiff_t n, std::ptrdiff_t goods, std::int64_t wanted);

// The histogram of the draws' violations over their range and the observed count's, that
// count marked ("line" key "mark").
platform::Scene powerScene(const std::vector<std::int64_t>& drawn, std::int64_t observed,
                           const std::string& title);

}  // namespace kavrel::pictures
