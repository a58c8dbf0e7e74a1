// The pictures of the data the analysis state holds (after Begin), by kind: what the
// desktop's Graph window and kavrel-batch --plot draw.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "pictures/run_pictures.h"

namespace kavrel::pictures {

// The picture of the state's data, named after `source` (the data file's name). The
// efficiencies compute the CCEI and Varian's index, the power draws Bronars' random data
// (measures' defaults: engine/measures_run.h); the options as pictureOfDemand takes them.
// Once `cancel` (when given) is set, the efficiencies' measures stop where they are: the
// picture is then not to be shown.
Picture pictureOfState(PictureKind kind, const std::string& source,
                       const PictureOptions& options = {},
                       const std::atomic<bool>* cancel = nullptr);

// The observations' labels as the pictures show them.
std::vector<std::string> stateLabels();

}  // namespace kavrel::pictures
