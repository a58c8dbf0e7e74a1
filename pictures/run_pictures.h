// The pictures of one data set's run, by kind, whoever holds the data: the analysis state
// after Begin (state_pictures.h), or a front end's arrays. Each picture is made here once,
// with its title, so that the desktop, kavrel-batch --plot and the packages draw the same.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/subject.h"
#include "measures/demand.h"
#include "pictures/measure_pictures.h"
#include "pictures/picture_options.h"
#include "platform/scene.h"

namespace kavrel::pictures {

enum class PictureKind { Graph, Matrix, Efficiencies, Power };

// The kind a name (graph, matrix, efficiencies, power) names.
std::optional<PictureKind> pictureKind(std::string_view name);

// The options of a run's picture (a size and a title: no range or bins), or the setting
// refused.
std::variant<PictureOptions, PictureRefusal> checkRunSettings(const PictureSettings& settings);

// Up to this many observations the graph is drawn; beyond, its matrix picture instead.
inline constexpr std::ptrdiff_t kGraphObservations = 80;

struct Picture {
    platform::Scene scene;
    std::string error;  // when it could not be drawn: why (the scene is then empty)
};

// Why a picture that does not fit in memory is not drawn.
inline constexpr const char* kNoMemoryForPicture = "there is not enough memory to draw the picture";

// The observations' labels as the pictures show them: each number in its shortest form,
// or its number from 1 when it has none.
std::vector<std::string> labelTexts(const std::vector<double>& labels);

// The picture `kind` of the data `d`, its observations named `labels`, titled after
// `source` (the data's name). `efficiencies` is asked for the efficiencies' picture alone;
// the power draws `draws` of Bronars' random data sets of `seed`. The options' title
// replaces the usual one (or drops it) and their size scales the picture drawn
// (pictures/scene_fit.h); the scene's description tells what it shows in words.
Picture pictureOfDemand(PictureKind kind, const measures::Demand& d,
                        const std::vector<std::string>& labels,
                        const std::function<Efficiencies()>& efficiencies, std::int64_t draws,
                        std::uint64_t seed, const std::string& source,
                        const PictureOptions& options = {});

// The same of a data set as the engine takes it (its labels are `e.labels`), its
// expenditure matrix made as the analysis makes it; a data set the analysis refuses is
// that refusal.
Picture pictureOfData(PictureKind kind, const engine::DataSet& data, Efficiencies e,
                      std::int64_t draws, std::uint64_t seed, const std::string& source,
                      const PictureOptions& options = {});

}  // namespace kavrel::pictures
