// A picture already made, given the title and the printed size a person asked for: the
// same for every kind, whoever drew it.
#pragma once

#include <optional>
#include <string>

#include "platform/scene.h"

namespace kavrel::pictures {

// A picture given a printed size has its text at a journal's figure sizes: from 9 to 10
// points (text drawn smaller stays as it was), whatever the picture's scale.
inline constexpr double kLeastPrintedText = 9, kMostPrintedText = 10;

// No title: as it was. A title: the document's and the drawn one (role "title"). An empty
// title: none drawn, the picture raised into its room; the document keeps its usual title
// as its name for screen readers.
void retitleScene(platform::Scene& scene, const std::optional<std::string>& title);

// The scene at `width` x `height` points, its text as kLeastPrintedText says. A chart
// (a scene with a plot's "frame") keeps its margins' size and gives the plot the rest (a
// height of 0: in the chart's proportions, no flatter than 2:1), leaving out the x
// axis's names that would overlap; any other scene is scaled whole (a height of 0: its
// own proportions), centred where the proportions differ. A width of 0 leaves the scene
// as it is.
void fitScene(platform::Scene& scene, double width, double height);

}  // namespace kavrel::pictures
