// The pictures of the data the analysis state holds (after Begin), by kind: what the
// desktop's Graph window and kavrel-batch --plot draw.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace kavrel::pictures {

enum class PictureKind { Graph, Matrix, Efficiencies, Power };

// The kind a name (graph, matrix, efficiencies, power) names.
std::optional<PictureKind> pictureKind(std::string_view name);

// Up to this many observations the graph is drawn; beyond, its matrix picture instead.
inline constexpr std::ptrdiff_t kGraphObservations = 80;

struct Picture {
    platform::Scene scene;
    std::string error;  // when it could not be drawn: why (the scene is then empty)
};

// The picture of the state's data, named after `source` (the data file's name). The
// efficiencies compute the CCEI and Varian's index, the power draws Bronars' random data
// (measures' defaults: engine/measures_run.h).
Picture pictureOfState(PictureKind kind, const std::string& source);

// The observations' labels as the pictures show them.
std::vector<std::string> stateLabels();

}  // namespace kavrel::pictures
