#include "pictures/panel_pictures.h"

#include "engine/show.h"
#include "pictures/chart.h"

namespace kavrel::pictures {

namespace {

using Member = std::optional<double> SubjectValues::*;

std::vector<double> valuesOf(const std::vector<SubjectValues>& subjects, Member member) {
    std::vector<double> values;
    for (const SubjectValues& s : subjects)
        if (s.*member)
            values.push_back(*(s.*member));
    return values;
}

struct Measure {
    Member member;
    const char* name;   // as --measures names it
    const char* label;  // as a person reads it
    const char* note;   // on the axis, in brackets after the label

    std::string title() const { return std::string(label) + " (" + note + ")"; }
};
constexpr Measure kCcei{&SubjectValues::ccei, "ccei", engine::shown::kCceiIndices.label, "CCEI"};
constexpr Measure kShare{&SubjectValues::houtmanMaksShare, "hm", "Houtman-Maks share",
                         "observations kept, of all"};
constexpr Measure kPower{&SubjectValues::power, "power", engine::shown::kBronars.label,
                         "share of random data failing GARP"};

PanelPicture histogram(const std::vector<SubjectValues>& subjects, const Measure& m,
                       const std::string& source) {
    std::vector<double> values = valuesOf(subjects, m.member);
    if (values.empty())
        return {{},
                std::string("no subject has the measure: ask for it with --measures ") + m.name};
    Histogram h = histogramOf(values, 20, false, 0.0, 1.0);
    Scene scene = histogramScene(
        std::string(m.label) + " across " + std::to_string(values.size()) + " subjects: " + source,
        h, m.title(), palette::kSkyBlue, std::nullopt, "");
    return {std::move(scene), ""};
}

PanelPicture scatter(const std::vector<SubjectValues>& subjects, const std::string& source) {
    Scene scene;
    Plot plot = startChart(scene, "CCEI against power: " + source, 640, 480,
                           {0, 1.0001, kPower.title()}, {0, 1.0001, kCcei.title()});
    std::size_t count = 0;
    for (const SubjectValues& s : subjects) {
        if (!s.ccei || !s.power)
            continue;
        Shape dot;
        dot.kind = platform::ShapeKind::Ellipse;
        dot.points = {{plot.atX(*s.power), plot.atY(*s.ccei)}, {3, 3}};
        dot.fill = {0, 114, 178, 160};
        dot.stroke = palette::kBlue;
        dot.lineWidth = 0.5;
        dot.role = "point";
        dot.key = std::to_string(++count);
        scene.shapes.push_back(std::move(dot));
    }
    if (count == 0)
        return {
            {},
            "no subject has both the CCEI and the power: ask for them with --measures ccei,power"};
    addText(scene, {plot.left, 44}, std::to_string(count) + " subjects", kTickSize,
            platform::Align::Start, "counts");
    return {std::move(scene), ""};
}

}  // namespace

SubjectValues subjectValues(const engine::AnalysisResult& result) {
    SubjectValues v;
    if (!result.error.empty() || !result.analysis)
        return v;
    const engine::MeasureValues& m = result.analysis->measures;
    v.ccei = m.ccei;
    if (m.houtmanMaks && m.houtmanMaks->error.empty() && result.analysis->observations > 0)
        v.houtmanMaksShare = double(m.houtmanMaks->kept) / double(result.analysis->observations);
    if (m.power)
        v.power = m.power->bronars;
    return v;
}

std::optional<PanelKind> panelKind(const std::string& name) {
    if (name == "ccei")
        return PanelKind::Ccei;
    if (name == "hm")
        return PanelKind::HoutmanMaks;
    if (name == "power")
        return PanelKind::Power;
    if (name == "scatter")
        return PanelKind::Scatter;
    return std::nullopt;
}

PanelPicture panelPicture(PanelKind kind, const std::vector<SubjectValues>& subjects,
                          const std::string& source) {
    switch (kind) {
        case PanelKind::Ccei:
            return histogram(subjects, kCcei, source);
        case PanelKind::HoutmanMaks:
            return histogram(subjects, kShare, source);
        case PanelKind::Power:
            return histogram(subjects, kPower, source);
        case PanelKind::Scatter:
            return scatter(subjects, source);
    }
    return {{}, "no such picture"};
}

}  // namespace kavrel::pictures
