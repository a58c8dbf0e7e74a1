#include "pictures/state_pictures.h"

#include "core/analysis_state.h"
#include "engine/measures_run.h"
#include "measures/demand.h"

namespace kavrel::pictures {

namespace {

// The state's efficiencies: the GARPe iteration's, and the CCEI and Varian's measured
// aside (the last Measures run stays the one recorded).
Efficiencies stateEfficiencies(std::ptrdiff_t n, std::vector<std::string> labels,
                               const std::atomic<bool>* cancel) {
    const core::AnalysisState& s = core::state();
    Efficiencies e;
    e.labels = std::move(labels);
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        e.garpe.push_back(core::element(s.ptr_e, s.columnse, i, 1));
    engine::MeasureRequest request;
    request.ccei = true;
    request.varian = true;
    engine::MeasureValues values = engine::measuresOfStateAside(request, {cancel, {}});
    e.ccei = values.ccei;
    if (values.varian && values.varian->error.empty())
        e.varian = values.varian->efficiencies;
    return e;
}

}  // namespace

std::vector<std::string> stateLabels() {
    const core::AnalysisState& s = core::state();
    std::vector<double> labels;
    for (std::ptrdiff_t i = 1; i <= core::observedRows(s); ++i)
        labels.push_back(core::element(s.ptr_TotalData, s.columnsT, i, 1));
    return labelTexts(labels);
}

Picture pictureOfState(PictureKind kind, const std::string& source, const PictureOptions& options,
                       const std::atomic<bool>* cancel) {
    const measures::Demand d = measures::demandOf(core::state());
    if (d.n < 1)
        return {{}, "there are no observations to draw: run Begin on a data file first"};
    const std::vector<std::string> labels = stateLabels();
    return pictureOfDemand(
        kind, d, labels, [&] { return stateEfficiencies(d.n, labels, cancel); },
        engine::kDefaultDraws, engine::kDefaultSeed, source, options);
}

}  // namespace kavrel::pictures
