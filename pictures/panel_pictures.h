// The pictures of a panel of subjects: histograms of the CCEI, the Houtman-Maks share
// (the observations kept, of all) and Bronars' power across the subjects, and the CCEI
// against the power, one point a subject.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/subject.h"
#include "pictures/picture_options.h"
#include "platform/scene.h"

namespace kavrel::pictures {

// What the panel's pictures read of one subject; nothing of what it was not asked for or
// of a subject that could not be analysed.
struct SubjectValues {
    std::optional<double> ccei, houtmanMaksShare, power;
};
SubjectValues subjectValues(const engine::AnalysisResult& result);

enum class PanelKind { Ccei, HoutmanMaks, Power, Scatter };
std::optional<PanelKind> panelKind(const std::string& name);  // ccei, hm, power, scatter

// The options of a picture of the kind, or the setting refused: the histograms take a
// range and bins; the scatter's axes follow the data.
std::variant<PictureOptions, PictureRefusal> checkPanelSettings(PanelKind kind,
                                                                const PictureSettings& settings);

// The picture, or an error when none of the subjects has the values it shows (the
// measure was not asked for: "--measures ccei"). The histograms' bins follow the data
// (pictures/histogram.h) unless the options set them; the scatter's axes hold every
// point whole. The scene's description tells what it shows in words.
struct PanelPicture {
    platform::Scene scene;
    std::string error;
};
PanelPicture panelPicture(PanelKind kind, const std::vector<SubjectValues>& subjects,
                          const std::string& source, const PictureOptions& options = {});

}  // namespace kavrel::pictures
