// kavrel-batch --plot KIND=FILE: the pictures of a run (graph, matrix, efficiencies,
// power) or of a panel (ccei, hm, power, scatter), in the format FILE's extension names
// (.svg, .png, .pdf), drawn without a display (pictures/picture_file.h).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/panel_pictures.h"
#include "platform/scene.h"

namespace kavrel::batch {

struct PlotRequest {
    std::string kind;
    std::string file;
};

// Takes KIND=FILE; the error says what is wrong with it (for a panel when `panel`).
std::optional<std::string> takePlot(const std::string& text, bool panel,
                                    std::vector<PlotRequest>& plots);

// Writes each scene to its file; a line on `err` for each that cannot be written. False
// when any could not.
bool writeScenes(const std::vector<std::pair<platform::Scene, std::string>>& scenes,
                 std::ostream& err);

// The run's pictures of the data the analysis state holds after Begin, named after the
// data file; false when any could not be drawn or written (told on `err`).
bool writeRunPlots(const std::vector<PlotRequest>& plots, const std::string& dataFile,
                   std::ostream& err);

// A panel's pictures of its subjects' values, in file order.
bool writePanelPlots(const std::vector<PlotRequest>& plots,
                     const std::vector<pictures::SubjectValues>& subjects,
                     const std::string& dataFile, std::ostream& err);

}  // namespace kavrel::batch
