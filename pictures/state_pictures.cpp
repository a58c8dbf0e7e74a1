#include "pictures/state_pictures.h"

#include <new>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "engine/measures_run.h"
#include "measures/axioms.h"
#include "measures/demand.h"
#include "pictures/graph_scene.h"
#include "pictures/matrix_scene.h"
#include "pictures/measure_pictures.h"

namespace kavrel::pictures {

namespace {

Picture graphOrMatrix(const measures::Demand& d, bool graph, const std::string& source) {
    Picture picture;
    if (graph && d.n <= kGraphObservations) {
        picture.scene = graphScene(preferenceGraph(d, stateLabels()),
                                   "Revealed preferences: " + source, picture.error);
        return picture;
    }
    picture.scene = matrixScene(d, stateLabels(), "Revealed preferences as a matrix: " + source);
    return picture;
}

Picture efficiencies(const measures::Demand& d, const std::string& source) {
    const core::AnalysisState& s = core::state();
    Efficiencies e;
    e.labels = stateLabels();
    for (std::ptrdiff_t i = 1; i <= d.n; ++i)
        e.garpe.push_back(core::element(s.ptr_e, s.columnse, i, 1));
    engine::MeasureRequest request;
    request.ccei = true;
    request.varian = true;
    engine::MeasureValues values = engine::measuresOfStateAside(request);
    e.ccei = values.ccei;
    if (values.varian && values.varian->error.empty())
        e.varian = values.varian->efficiencies;
    return {efficiencyScene(e, "Efficiencies by observation: " + source), ""};
}

Picture power(const measures::Demand& d, const std::string& source) {
    std::int64_t draws = drawsForPicture(d.n, d.goods, engine::kDefaultDraws);
    auto drawn = drawnViolations(d, draws, engine::kDefaultSeed);
    return {powerScene(drawn, measures::violationsAt(d, 1).garp,
                       "Bronars' random data against the observed: " + source),
            ""};
}

}  // namespace

std::optional<PictureKind> pictureKind(std::string_view name) {
    if (name == "graph")
        return PictureKind::Graph;
    if (name == "matrix")
        return PictureKind::Matrix;
    if (name == "efficiencies")
        return PictureKind::Efficiencies;
    if (name == "power")
        return PictureKind::Power;
    return std::nullopt;
}

std::vector<std::string> stateLabels() {
    const core::AnalysisState& s = core::state();
    std::vector<std::string> labels;
    for (std::ptrdiff_t i = 1; i <= core::observedRows(s); ++i) {
        std::string text = core::shortestForm(core::element(s.ptr_TotalData, s.columnsT, i, 1));
        labels.push_back(text.empty() ? std::to_string(i) : text);
    }
    return labels;
}

Picture pictureOfState(PictureKind kind, const std::string& source) {
    const measures::Demand d = measures::demandOf(core::state());
    if (d.n < 1)
        return {{}, "there are no observations to draw: run Begin on a data file first"};
    try {
        switch (kind) {
            case PictureKind::Graph:
            case PictureKind::Matrix:
                return graphOrMatrix(d, kind == PictureKind::Graph, source);
            case PictureKind::Efficiencies:
                return efficiencies(d, source);
            case PictureKind::Power:
                return power(d, source);
        }
    } catch (const std::bad_alloc&) {
        return {{}, "there is not enough memory to draw the picture"};
    }
    return {{}, "no such picture"};
}

}  // namespace kavrel::pictures
