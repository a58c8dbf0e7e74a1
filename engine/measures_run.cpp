#include "engine/measures_run.h"

#include <sstream>
#include <utility>

#include "core/analysis_state.h"
#include "measures/ccei.h"
#include "measures/demand.h"
#include "measures/houtman_maks.h"
#include "measures/money_pump.h"
#include "measures/varian.h"

namespace kavrel::engine {
namespace {

constexpr std::pair<const char*, bool MeasureRequest::*> kNames[] = {
    {"ccei", &MeasureRequest::ccei},      {"axioms", &MeasureRequest::axioms},
    {"hm", &MeasureRequest::houtmanMaks}, {"varian", &MeasureRequest::varian},
    {"mpi", &MeasureRequest::moneyPump},  {"power", &MeasureRequest::power},
};

measures::Budget budgetOf(const MeasureRequest& r, std::int64_t defaultWork) {
    return {r.workLimit > 0 ? r.workLimit : defaultWork, r.timeLimit};
}

}  // namespace

MeasureRequest everyMeasure() {
    MeasureRequest request;
    for (const auto& [name, member] : kNames)
        request.*member = true;
    return request;
}

std::optional<std::string> takeMeasureNames(const std::string& names, MeasureRequest& request) {
    std::stringstream list(names);
    std::string name;
    std::string unknown;
    while (std::getline(list, name, ',')) {
        bool found = name == "all";
        for (const auto& [knownName, member] : kNames)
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
        const measures::HoutmanMaks hm =
            measures::houtmanMaks(d, budgetOf(request, measures::kDefaultWork));
        MeasureValues::HoutmanMaks shown{hm.kept, {}, hm.exact, hm.stopped, hm.error};
        for (std::ptrdiff_t i : hm.dropped)
            shown.dropped.push_back(label(i));
        values.houtmanMaks = shown;
    }
    if (request.varian) {
        const measures::VarianIndex v =
            measures::varianIndex(d, budgetOf(request, measures::kDefaultWork));
        values.varian = MeasureValues::Varian{v.index, v.efficiencies, v.exact, v.stopped, v.error};
    }
    if (request.moneyPump) {
        const measures::MoneyPump pump =
            measures::moneyPump(d, budgetOf(request, measures::kDefaultPumpWork));
        values.moneyPump =
            MeasureValues::MoneyPump{pump.defined, pump.min, pump.max, pump.exact, pump.stopped};
    }
    if (request.efficiency)
        values.atEfficiency = MeasureValues::AtEfficiency{
            *request.efficiency, measures::violationsAt(d, *request.efficiency)};
    return values;
}

std::string MeasureValues::errors() const {
    std::string all;
    auto add = [&](const char* name, const std::string& error) {
        if (!error.empty())
            all.append(all.empty() ? "" : "; ").append(name).append(": ").append(error);
    };
    if (houtmanMaks)
        add("houtman_maks", houtmanMaks->error);
    if (varian)
        add("varian", varian->error);
    return all;
}

MeasureValues measuresOfState(const MeasureRequest& request) {
    const core::AnalysisState& s = core::state();
    return measureValues(measures::demandOf(s), request, [&](std::ptrdiff_t i) {
        return core::element(s.ptr_TotalData, s.columnsT, i + 1, 1);
    });
}

}  // namespace kavrel::engine
