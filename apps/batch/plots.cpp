#include "apps/batch/plots.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <variant>

#include "pictures/panel_pictures.h"
#include "pictures/picture_file.h"
#include "pictures/run_pictures.h"
#include "pictures/state_pictures.h"

namespace kavrel::batch {

namespace {

constexpr const char* kPlotKeys[] = {"size", "title", "range", "bins"};

// The key a segment after a comma starts with, or none (the comma is then the text's).
const char* keyAt(const std::string& text, std::size_t at) {
    for (const char* key : kPlotKeys) {
        const std::string named = std::string(key) + "=";
        if (text.compare(at, named.size(), named) == 0)
            return key;
    }
    return nullptr;
}

std::optional<double> numberOf(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

// Takes one KEY=VALUE into the settings; the error says what is wrong with it.
std::optional<std::string> takeKey(const std::string& key, const std::string& value,
                                   pictures::PictureSettings& settings) {
    if (key == "size")
        return takePlotSize(value, settings);
    if (key == "title") {
        settings.title = value;
    } else if (key == "bins") {
        settings.bins = value;
    } else {
        const auto colon = value.find(':');
        const auto low = numberOf(value.substr(0, colon));
        const auto high =
            colon == std::string::npos ? std::nullopt : numberOf(value.substr(colon + 1));
        if (!low || !high)
            return "range=" + value + ": not LOW:HIGH";
        settings.low = low;
        settings.high = high;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> takePlotSize(const std::string& text,
                                        pictures::PictureSettings& settings) {
    if (!pictures::takeSizeText(text, settings))
        return text + ": not W or WxH";
    return std::nullopt;
}

std::optional<std::string> takePlot(const std::string& text, bool panel,
                                    const pictures::PictureSettings& size,
                                    std::vector<PlotRequest>& plots) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
        return "not KIND=FILE: " + text;
    PlotRequest plot{text.substr(0, equals), "", {}};
    pictures::PictureSettings settings;
    settings.width = size.width;
    settings.height = size.height;
    std::size_t from = equals + 1;
    const char* key = nullptr;
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        while (comma != std::string::npos && !keyAt(text, comma + 1))
            comma = text.find(',', comma + 1);
        const std::string segment =
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!key)
            plot.file = segment;
        else if (auto error = takeKey(key, segment.substr(std::strlen(key) + 1), settings))
            return error;
        if (comma == std::string::npos)
            break;
        key = keyAt(text, comma + 1);
        from = comma + 1;
    }
    const std::optional<pictures::PanelKind> panelKind = pictures::panelKind(plot.kind);
    const bool known = panel ? panelKind.has_value() : pictures::pictureKind(plot.kind).has_value();
    if (!known)
        return "no picture " + plot.kind +
               (panel ? " of a panel (ccei, hm, power, scatter)"
                      : " (graph, matrix, efficiencies, power)");
    std::string extension = std::filesystem::path(plot.file).extension().string();
    if (extension != ".svg" && extension != ".png" && extension != ".pdf")
        return plot.file + ": the extension names no picture format (.svg, .png, .pdf)";
    auto checked = panel ? pictures::checkPanelSettings(*panelKind, settings)
                         : pictures::checkRunSettings(settings);
    if (const auto* refusal = std::get_if<pictures::PictureRefusal>(&checked))
        return plot.kind + "=" + plot.file + ": " + pictures::pictureSettingName(refusal->setting) +
               " " + refusal->reason;
    plot.options = std::get<pictures::PictureOptions>(checked);
    plots.push_back(std::move(plot));
    return std::nullopt;
}

bool writeScenes(const std::vector<SceneFile>& scenes, std::ostream& err) {
    bool all = true;
    for (const auto& [scene, file, pixelsPerPoint] : scenes) {
        std::string error = pictures::writePicture(scene, file, pixelsPerPoint);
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
    std::vector<SceneFile> scenes;
    bool all = true;
    const std::string name = std::filesystem::path(dataFile).filename().string();
    for (const PlotRequest& plot : plots) {
        auto picture = make(plot, name);
        if (!picture.error.empty()) {
            err << "kavrel-batch: " << plot.file << ": " << picture.error << '\n';
            all = false;
            continue;
        }
        scenes.push_back(
            {std::move(picture.scene), plot.file, pictures::pngPixelsPerPoint(plot.options)});
    }
    return writeScenes(scenes, err) && all;
}

}  // namespace

bool writeRunPlots(const std::vector<PlotRequest>& plots, const std::string& dataFile,
                   std::ostream& err) {
    return writePlots(plots, dataFile, err, [](const PlotRequest& plot, const std::string& name) {
        return pictures::pictureOfState(*pictures::pictureKind(plot.kind), name, plot.options);
    });
}

bool writePanelPlots(const std::vector<PlotRequest>& plots,
                     const std::vector<pictures::SubjectValues>& subjects,
                     const std::string& dataFile, std::ostream& err) {
    return writePlots(plots, dataFile, err, [&](const PlotRequest& plot, const std::string& name) {
        return pictures::panelPicture(*pictures::panelKind(plot.kind), subjects, name,
                                      plot.options);
    });
}

}  // namespace kavrel::batch
