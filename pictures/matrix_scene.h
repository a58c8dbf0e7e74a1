// The picture of a data set too large for its graph: the matrix of ratios
// E[i][j] / E[i][i] (the cost of bundle j at i's prices against what i spent) as a heat
// map, row i from the top, column j from the left, on a diverging scale that is white at
// 1 (j cost just what i spent), blue below (i revealed preferred to j) and orange above,
// with the cells of the GARP-violating pairs (i, j) in black.
//
// A cell a pair up to kMatrixCells observations; beyond, each cell covers a square of
// pairs and shows the mean of their colours (so the share of them that violate). Up to
// kVectorCells cells across they are rectangles (role "cell", key "i,j" from 1); beyond,
// one image (role "heat-map") with each cell a block of equal pixels, at least
// kImagePixels across. Roles: "colour-bar", "legend"; the violations are counted in the
// "counts" text.
#pragma once

#include <string>
#include <vector>

#include "measures/demand.h"
#include "platform/scene.h"

namespace kavrel::pictures {

inline constexpr std::ptrdiff_t kMatrixCells = 500;
inline constexpr std::ptrdiff_t kVectorCells = 64;
inline constexpr double kImagePixels = 1120;

// The colour of a ratio, and the one of a violating cell.
platform::Colour ratioColour(double ratio);
inline constexpr platform::Colour kViolationColour{0, 0, 0, 255};
inline constexpr platform::Colour kNoRatioColour{225, 225, 225, 255};

// The axes name the observations by their labels up to 40 of them, by number beyond.
platform::Scene matrixScene(const measures::Demand& d, const std::vector<std::string>& labels,
                            const std::string& title);

}  // namespace kavrel::pictures
