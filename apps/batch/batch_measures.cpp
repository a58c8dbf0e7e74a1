#include "apps/batch/batch_measures.h"

#include <algorithm>
#include <sstream>

#include "core/analysis_state.h"
#include "measures/ccei.h"
#include "measures/demand.h"
#include "measures/houtman_maks.h"
#include "measures/varian.h"

namespace kavrel::batch {

std::optional<std::string> takeMeasureNames(const std::string& names, MeasureRequest& request) {
    std::stringstream list(names);
    std::string name;
    std::string unknown;
    while (std::getline(list, name, ',')) {
        if (name == "ccei" || name == "all")
            request.ccei = true;
        if (name == "axioms" || name == "all")
            request.axioms = true;
        if (name == "power" || name == "all")
            request.power = true;
        if (name == "hm" || name == "all")
            request.houtmanMaks = true;
        if (name == "varian" || name == "all")
            request.varian = true;
        if (name != "ccei" && name != "axioms" && name != "power" && name != "hm" &&
            name != "varian" && name != "all")
            unknown += (unknown.empty() ? "" : ", ") + ("'" + name + "'");
    }
    if (!unknown.empty())
        return "--measures: unknown measure " + unknown +
               " (known: ccei, axioms, hm, varian, power, all)";
    return std::nullopt;
}

MeasureValues computeMeasures(const MeasureRequest& request) {
    const core::AnalysisState& s = core::state();
    const measures::Demand d = measures::demandOf(s);
    MeasureValues values;
    if (request.ccei) {
        values.ccei = measures::ccei(measures::Axiom::Garp, d);
        values.cceiWarp = measures::ccei(measures::Axiom::Warp, d);
        values.cceiSarp = measures::ccei(measures::Axiom::Sarp, d);
    }
    if (request.axioms)
        values.sarpViolations = measures::violationsAt(d, 1.0).sarp;
    if (request.power)
        values.power = measures::bronarsPower(d, request.draws, request.seed);
    if (request.houtmanMaks) {
        const measures::HoutmanMaks hm = measures::houtmanMaks(d, request.timeLimit);
        MeasureValues::HoutmanMaks shown{hm.kept, {}, hm.exact};
        for (std::ptrdiff_t i : hm.dropped)
            shown.dropped.push_back(core::element(s.ptr_TotalData, s.columnsT, i + 1, 1));
        values.houtmanMaks = shown;
    }
    if (request.varian) {
        const measures::VarianIndex v = measures::varianIndex(d, request.timeLimit);
        values.varian = MeasureValues::Varian{v.index, v.efficiencies, v.exact};
    }
    if (request.efficiency)
        values.atEfficiency = MeasureValues::AtEfficiency{
            *request.efficiency, measures::violationsAt(d, *request.efficiency)};
    return values;
}

}  // namespace kavrel::batch
