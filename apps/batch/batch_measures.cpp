#include "apps/batch/batch_measures.h"

#include <sstream>
#include <utility>

#include "core/analysis_state.h"
#include "measures/ccei.h"
#include "measures/demand.h"
#include "measures/houtman_maks.h"
#include "measures/money_pump.h"
#include "measures/varian.h"

namespace kavrel::batch {

std::optional<std::string> takeMeasureNames(const std::string& names, MeasureRequest& request) {
    const std::pair<const char*, bool MeasureRequest::*> known[] = {
        {"ccei", &MeasureRequest::ccei},       {"axioms", &MeasureRequest::axioms},
        {"hm", &MeasureRequest::houtmanMaks},  {"varian", &MeasureRequest::varian},
        {"mpi", &MeasureRequest::moneyPump},   {"power", &MeasureRequest::power},
    };
    std::stringstream list(names);
    std::string name;
    std::string unknown;
    while (std::getline(list, name, ',')) {
        bool found = name == "all";
        for (const auto& [knownName, member] : known)
            if (name == knownName || name == "all") {
                request.*member = true;
                found = true;
            }
        if (!found)
            unknown += (unknown.empty() ? "" : ", ") + ("'" + name + "'");
    }
    if (!unknown.empty())
        return "--measures: unknown measure " + unknown +
               " (known: ccei, axioms, hm, varian, mpi, power, all)";
    return std::nullopt;
}

MeasureValues measureValues(const measures::Demand& d, const MeasureRequest& request,
                            const std::function<double(std::ptrdiff_t)>& label,
                            std::size_t powerParts) {
    MeasureValues values;
    if (request.ccei) {
        values.ccei = measures::ccei(measures::Axiom::Garp, d);
        values.cceiWarp = measures::ccei(measures::Axiom::Warp, d);
        values.cceiSarp = measures::ccei(measures::Axiom::Sarp, d);
    }
    if (request.axioms)
        values.sarpViolations = measures::violationsAt(d, 1.0).sarp;
    if (request.power)
        values.power = measures::bronarsPower(d, request.draws, request.seed, powerParts);
    if (request.houtmanMaks) {
        const measures::HoutmanMaks hm = measures::houtmanMaks(d, request.timeLimit);
        MeasureValues::HoutmanMaks shown{hm.kept, {}, hm.exact};
        for (std::ptrdiff_t i : hm.dropped)
            shown.dropped.push_back(label(i));
        values.houtmanMaks = shown;
    }
    if (request.varian) {
        const measures::VarianIndex v = measures::varianIndex(d, request.timeLimit);
        values.varian = MeasureValues::Varian{v.index, v.efficiencies, v.exact};
    }
    if (request.moneyPump) {
        const measures::MoneyPump pump = measures::moneyPump(d, {measures::kDefaultPumpWork, request.timeLimit});
        values.moneyPump = MeasureValues::MoneyPump{pump.defined, pump.min, pump.max, pump.exact};
    }
    if (request.efficiency)
        values.atEfficiency = MeasureValues::AtEfficiency{
            *request.efficiency, measures::violationsAt(d, *request.efficiency)};
    return values;
}

MeasureValues computeMeasures(const MeasureRequest& request) {
    const core::AnalysisState& s = core::state();
    return measureValues(measures::demandOf(s), request, [&](std::ptrdiff_t i) {
        return core::element(s.ptr_TotalData, s.columnsT, i + 1, 1);
    });
}

}  // namespace kavrel::batch
