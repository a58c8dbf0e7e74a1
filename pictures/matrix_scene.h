// The picture of a data set too large for its graph: the matrix of ratios
// E[i][j] / E[i][i] (the cost of bundle j at i's prices against what i spent) as a heat
// map, row i from the top, column j from the left, on a diverging scale that is white at
// 1 (j cost just what i spent), blue below (i revealed preferred to j) and orange above,
// with the cells of the GARP-violating pairs (i, j) in black.
//
// One pixel a cell up to kMatrixCells observations; beyond, each pixel covers a square of
// cells, shows their mean ratio, and is black when any of them violates. Roles: "heat-map"
// (the image), "colour-bar"; the violations are counted in the "counts" text.
#pragma once

#include <string>
#include <vector>

#include "measures/demand.h"
#include "platform/scene.h"

namespace kavrel::pictures {

inline constexpr std::ptrdiff_t kMatrixCells = 1000;

// The colour of a ratio, and the one of a violating cell.
platform::Colour ratioColour(double ratio);
inline constexpr platform::Colour kViolationColour{0, 0, 0, 255};

// The axes name the observations by their labels up to 40 of them, by number beyond.
platform::Scene matrixScene(const measures::Demand& d, const std::vector<std::string>& labels,
                            const std::string& title);

}  // namespace kavrel::pictures
