#include "apps/batch/plots.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "pictures/panel_pictures.h"
#include "pictures/picture_file.h"
#include "pictures/state_pictures.h"

namespace kavrel::batch {

std::optional<std::string> takePlot(const std::string& text, bool panel,
                                    std::vector<PlotRequest>& plots) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
        return "not KIND=FILE: " + text;
    PlotRequest plot{text.substr(0, equals), text.substr(equals + 1)};
    const bool known = panel ? pictures::panelKind(plot.kind).has_value()
                             : pictures::pictureKind(plot.kind).has_value();
    if (!known)
        return "no picture " + plot.kind +
               (panel ? " of a panel (ccei, hm, power, scatter)"
                      : " (graph, matrix, efficiencies, power)");
    std::string extension = std::filesystem::path(plot.file).extension().string();
    if (extension != ".svg" && extension != ".png" && extension != ".pdf")
        return plot.file + ": the extension names no picture format (.svg, .png, .pdf)";
    plots.push_back(std::move(plot));
    return std::nullopt;
}

bool writeScenes(const std::vector<std::pair<platform::Scene, std::string>>& scenes,
                 std::ostream& err) {
    bool all = true;
    for (const auto& [scene, file] : scenes) {
        std::string error = pictures::writePicture(scene, file);
        if (!error.empty()) {
            err << "kavrel-batch: " << file << " could not be written: " << error << '\n';
            all = false;
        }
    }
    return all;
}

namespace {

// Makes each plot's picture with make(kind, name) and writes the ones made; a picture that
// cannot be made is told on `err`, and the others are still written.
template <typename Make>
bool writePlots(const std::vector<PlotRequest>& plots, const std::string& dataFile,
                std::ostream& err, Make&& make) {
    std::vector<std::pair<platform::Scene, std::string>> scenes;
    bool all = true;
    const std::string name = std::filesystem::path(dataFile).filename().string();
    for (const PlotRequest& plot : plots) {
        auto picture = make(plot.kind, name);
        if (!picture.error.empty()) {
            err << "kavrel-batch: " << plot.file << ": " << picture.error << '\n';
            all = false;
            continue;
        }
        scenes.emplace_back(std::move(picture.scene), plot.file);
    }
    return writeScenes(scenes, err) && all;
}

}  // namespace

bool writeRunPlots(const std::vector<PlotRequest>& plots, const std::string& dataFile,
                   std::ostream& err) {
    return writePlots(plots, dataFile, err, [](const std::string& kind, const std::string& name) {
        return pictures::pictureOfState(*pictures::pictureKind(kind), name);
    });
}

bool writePanelPlots(const std::vector<PlotRequest>& plots,
                     const std::vector<pictures::SubjectValues>& subjects,
                     const std::string& dataFile, std::ostream& err) {
    return writePlots(plots, dataFile, err, [&](const std::string& kind, const std::string& name) {
        return pictures::panelPicture(*pictures::panelKind(kind), subjects, name);
    });
}

}  // namespace kavrel::batch
