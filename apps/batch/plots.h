// kavrel-batch --plot KIND=FILE[,KEY=VALUE...]: the pictures of a run (graph, matrix,
// efficiencies, power) or of a panel (ccei, hm, power, scatter), in the format FILE's
// extension names (.svg, .png, .pdf), drawn without a display (pictures/picture_file.h).
// The keys: size=W[xH], title=TEXT (empty: none), and a panel's histograms' range=LOW:HIGH
// and bins=N|auto; --plot-size gives every picture without its own size= one.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/panel_pictures.h"
#include "pictures/picture_options.h"
#include "platform/scene.h"

namespace kavrel::batch {

struct PlotRequest {
    std::string kind;
    std::string file;
    pictures::PictureOptions options;
};

// The --plot-size text (W or WxH, each a length with its unit) as settings; the error
// says what is wrong with it.
std::optional<std::string> takePlotSize(const std::string& text,
                                        pictures::PictureSettings& settings);

// Takes KIND=FILE[,KEY=VALUE...], its size `size` (--plot-size) unless it has its own;
// the error says what is wrong with it (for a panel when `panel`). A comma belongs to the
// file or a title unless a key and = follow it.
std::optional<std::string> takePlot(const std::string& text, bool panel,
                                    const pictures::PictureSettings& size,
                                    std::vector<PlotRequest>& plots);

// A scene to write, its file and its PNG's pixels a point.
struct SceneFile {
    platform::Scene scene;
    std::string file;
    double pixelsPerPoint;
};

// Writes each scene to its file; a line on `err` for each that cannot be written. False
// when any could not.
bool writeScenes(const std::vector<SceneFile>& scenes, std::ostream& err);

// The run's pictures of the data the analysis state holds after Begin, named after the
// data file; false when any could not be drawn or written (told on `err`).
bool writeRunPlots(const std::vector<PlotRequest>& plots, const std::string& dataFile,
                   std::ostream& err);

// A panel's pictures of its subjects' values, in file order.
bool writePanelPlots(const std::vector<PlotRequest>& plots,
                     const std::vector<pictures::SubjectValues>& subjects,
                     const std::string& dataFile, std::ostream& err);

}  // namespace kavrel::batch
