/*
 * Turns one data set's run into a titled, described and fitted picture. pictureOfData makes the
 * expenditure matrix and hands on to pictureOfDemand, which has drawn() build the scene and its
 * words for the kind asked, then changes the title and the size. A refusal or a lack of memory
 * comes back as Picture::error, so callers test that text before using the scene.
 */
#include "pictures/run_pictures.h"

#include <cstdio>
#include <new>
#include <utility>

#include "core/block.h"
#include "core/number_text.h"
#include "measures/axioms.h"
#include "pictures/graph_scene.h"
#include "pictures/matrix_scene.h"
#include "pictures/scene_fit.h"

namespace kavrel::pictures {

namespace {

// Only a count of 1 takes the singular: "0 observations", "1 observation", "2 observations".
std::string countOf(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The arrows counted are graph.edges, the reduced set that is drawn, not graph.relations, so the
// words agree with the picture. Violations are ordered pairs and can outnumber the cycles listed,
// as pairs sharing a cycle list it once.
std::string graphWords(const PreferenceGraph& graph) {
    std::size_t strict = 0;
    for (const PreferenceEdge& e : graph.edges)
        strict += e.strict;
    return "Graph of the direct revealed preferences among " +
           countOf(graph.labels.size(), "observation", "observations") +
           ": an arrow from one observation to another it is revealed preferred to; " +
           countOf(graph.edges.size(), "arrow", "arrows") + ", " + std::to_string(strict) +
           " strict; " + countOf(graph.violations, "GARP violation", "GARP violations") +
           (graph.violations > 0 ? ", their cycles marked." : ".");
}

std::string efficiencyWords(const Efficiencies& e) {
    std::string words = "Bar chart of the GARPe efficiency";
    if (!e.varian.empty())
        words += " and Varian's efficiency";
    words += " of each of " + countOf(e.labels.size(), "observation", "observations");
    if (e.ccei) {
        // Four significant digits: a CCEI of 0.98765 reads 0.9877.
        char level[32];
        std::snprintf(level, sizeof level, "%.4g", *e.ccei);
        words += std::string(", with the CCEI, ") + level + ", as a level";
    }
    return words + ".";
}

// A random data set counts once however many violations it has: drawn counts 0, 3, 0, 1 give "2 of
// them violate GARP".
std::string powerWords(const std::vector<std::int64_t>& drawn, std::int64_t observed) {
    std::size_t failing = 0;
    for (std::int64_t v : drawn)
        failing += v > 0;
    return "Histogram of the GARP violations of " +
           countOf(drawn.size(), "random data set", "random data sets") +
           " (Bronars' power: " + std::to_string(failing) + " of them violate GARP), the " +
           "observed data's " + countOf(std::size_t(observed), "violation", "violations") +
           " marked.";
}

Picture drawn(PictureKind kind, const measures::Demand& d, const std::vector<std::string>& labels,
              const std::function<Efficiencies()>& efficiencies, std::int64_t draws,
              std::uint64_t seed, const std::string& source) {
    Picture picture;
    switch (kind) {
        case PictureKind::Graph:
            // With 80 observations the graph is drawn; with 81 control falls into the matrix case,
            // which sets its own title and description, so the words match what is shown.
            if (d.n <= kGraphObservations) {
                const PreferenceGraph graph = preferenceGraph(d, labels);
                picture.scene = graphScene(graph, "Revealed preferences: " + source, picture.error);
                picture.scene.description = graphWords(graph);
                return picture;
            }
            [[fallthrough]];
        case PictureKind::Matrix:
            picture.scene = matrixScene(d, labels, "Revealed preferences as a matrix: " + source);
            picture.scene.description =
                "Heat map of the ratios E[i][j] / E[i][i] of " +
                countOf(std::size_t(d.n), "observation", "observations") +
                ": row i, column j, the cost of bundle j at the prices of i over what i spent; "
                "a ratio of at most 1 reveals i preferred to j.";
            return picture;
        case PictureKind::Efficiencies: {
            // The one place the callback is called, and it is called once. pictureOfData relies on
            // this, since its callback gives its efficiencies away.
            const Efficiencies e = efficiencies();
            picture.scene = efficiencyScene(e, "Efficiencies by observation: " + source);
            picture.scene.description = efficiencyWords(e);
            return picture;
        }
        case PictureKind::Power: {
            // drawsForPicture settles how many sets are drawn; the description then counts the
            // results themselves, not the number asked for.
            const std::vector<std::int64_t> violations =
                drawnViolations(d, drawsForPicture(d.n, d.goods, draws), seed);
            const std::int64_t observed = measures::violationsAt(d, 1).garp;
            picture.scene = powerScene(violations, observed,
                                       "Bronars' random data against the observed: " + source);
            picture.scene.description = powerWords(violations, observed);
            return picture;
        }
    }
    // Reached only by a value outside the enumerators, as every case above returns or falls into
    // one that does.
    return {{}, "no such picture"};
}

}  // namespace

// The match is exact, case included: "Graph" gives none.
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

std::variant<PictureOptions, PictureRefusal> checkRunSettings(const PictureSettings& settings) {
    return checkPictureSettings(settings, PictureTakes::SizeAndTitle);
}

std::vector<std::string> labelTexts(const std::vector<double>& labels) {
    std::vector<std::string> texts;
    texts.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string text = core::shortestForm(labels[i]);
        // The fallback is the position, not a running count of unnamed ones: an empty text at
        // index 1 becomes "2" whatever its neighbours are.
        texts.push_back(text.empty() ? std::to_string(i + 1) : std::move(text));
    }
    return texts;
}

Picture pictureOfDemand(PictureKind kind, const measures::Demand& d,
                        const std::vector<std::string>& labels,
                        const std::function<Efficiencies()>& efficiencies, std::int64_t draws,
                        std::uint64_t seed, const std::string& source,
                        const PictureOptions& options) {
    // Running out of memory while drawing, as preferenceGraph reports by throwing, or while
    // fitting becomes an error text here; other exceptions pass through to the caller.
    try {
        Picture picture = drawn(kind, d, labels, efficiencies, draws, seed, source);
        // The title goes first: dropping it shortens the scene, and fitScene reads that height for
        // the proportions.
        if (picture.error.empty()) {
            retitleScene(picture.scene, options.title);
            fitScene(picture.scene, options.width, options.height);
        }
        return picture;
    } catch (const std::bad_alloc&) {
        return {{}, kNoMemoryForPicture};
    }
}

Picture pictureOfData(PictureKind kind, const engine::DataSet& data, Efficiencies e,
                      std::int64_t draws, std::uint64_t seed, const std::string& source,
                      const PictureOptions& options) {
    core::Matrix cost;
    // A value here means the data were refused. The engine's own memory message is exchanged for
    // the picture's, so a caller sees one text wherever memory ran out.
    if (const std::optional<engine::AnalysisResult> refusal =
            engine::fillExpenditureMatrix(data, cost))
        return {{},
                refusal->error == engine::kNotEnoughMemory ? std::string(kNoMemoryForPicture)
                                                           : refusal->error};
    const measures::Demand d{cost,        data.observations, data.observations,
                             data.prices, data.quantities,   data.goods};
    // A copy, because the callback below moves `e` away while the labels are still in use. That
    // callback is therefore good for a single call.
    const std::vector<std::string> labels = e.labels;
    return pictureOfDemand(
        kind, d, labels, [&e] { return std::move(e); }, draws, seed, source, options);
}

}  // namespace kavrel::pictures
