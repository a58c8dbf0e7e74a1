#include "pictures/run_pictures.h"

#include <new>
#include <utility>

#include "core/block.h"
#include "core/number_text.h"
#include "measures/axioms.h"
#include "pictures/graph_scene.h"
#include "pictures/matrix_scene.h"

namespace kavrel::pictures {

namespace {

Picture drawn(PictureKind kind, const measures::Demand& d, const std::vector<std::string>& labels,
              const std::function<Efficiencies()>& efficiencies, std::int64_t draws,
              std::uint64_t seed, const std::string& source) {
    Picture picture;
    switch (kind) {
        case PictureKind::Graph:
            if (d.n <= kGraphObservations) {
                picture.scene = graphScene(preferenceGraph(d, labels),
                                           "Revealed preferences: " + source, picture.error);
                return picture;
            }
            [[fallthrough]];
        case PictureKind::Matrix:
            picture.scene = matrixScene(d, labels, "Revealed preferences as a matrix: " + source);
            return picture;
        case PictureKind::Efficiencies:
            picture.scene = efficiencyScene(efficiencies(), "Efficiencies by observation: " + source);
            return picture;
        case PictureKind::Power:
            picture.scene = powerScene(
                drawnViolations(d, drawsForPicture(d.n, d.goods, draws), seed),
                measures::violationsAt(d, 1).garp,
                "Bronars' random data against the observed: " + source);
            return picture;
    }
    return {{}, "no such picture"};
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

std::vector<std::string> labelTexts(const std::vector<double>& labels) {
    std::vector<std::string> texts;
    texts.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string text = core::shortestForm(labels[i]);
        texts.push_back(text.empty() ? std::to_string(i + 1) : std::move(text));
    }
    return texts;
}

Picture pictureOfDemand(PictureKind kind, const measures::Demand& d,
                        const std::vector<std::string>& labels,
                        const std::function<Efficiencies()>& efficiencies, std::int64_t draws,
                        std::uint64_t seed, const std::string& source) {
    try {
        return drawn(kind, d, labels, efficiencies, draws, seed, source);
    } catch (const std::bad_alloc&) {
        return {{}, kNoMemoryForPicture};
    }
}

Picture pictureOfData(PictureKind kind, const engine::DataSet& data, Efficiencies e,
                      std::int64_t draws, std::uint64_t seed, const std::string& source) {
    core::Matrix cost;
    if (const std::optional<engine::AnalysisResult> refusal =
            engine::fillExpenditureMatrix(data, cost))
        return {{}, refusal->error == engine::kNotEnoughMemory ? std::string(kNoMemoryForPicture)
                                                               : refusal->error};
    const measures::Demand d{cost, data.observations, data.observations, data.prices,
                             data.quantities, data.goods};
    const std::vector<std::string> labels = e.labels;
    return pictureOfDemand(
        kind, d, labels, [&e] { return std::move(e); }, draws, seed, source);
}

}  // namespace kavrel::pictures
