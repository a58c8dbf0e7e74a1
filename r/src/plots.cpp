// plot_panel(): a panel's pictures, drawn and written by the program's own painter (the
// files kavrel-batch --panel --plot writes for the same subjects).
#include <Rcpp.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "pictures/panel_pictures.h"
#include "pictures/picture_file.h"

namespace {

std::optional<double> valueAt(const Rcpp::NumericVector& values, R_xlen_t k) {
    const double v = values[k];
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
}

}  // namespace

// Writes the picture `kind` of the subjects' values (NA where a subject has none) to
// `path`, titled after `source`, with the options as given (the lengths texts with their
// unit, "" for the picture's own; no title for the usual one; no range for the data's;
// bins digits, "auto" or ""); an R error with the reason when a setting is refused or the
// picture cannot be made or written.
// [[Rcpp::export(name = ".kavrel_plot_panel")]]
void kavrelPlotPanel(const std::string& kind, const Rcpp::NumericVector& ccei,
                     const Rcpp::NumericVector& houtmanMaksShare, const Rcpp::NumericVector& power,
                     const std::string& path, const std::string& source, const std::string& width,
                     const std::string& height, const Rcpp::CharacterVector& title,
                     const Rcpp::NumericVector& range, const std::string& bins) {
    using namespace kavrel;
    const std::optional<pictures::PanelKind> picture = pictures::panelKind(kind);
    if (!picture)
        throw std::invalid_argument("no picture " + kind +
                                    " of a panel (ccei, hm, power, scatter)");
    pictures::PictureSettings settings{width,        height,       std::nullopt,
                                       std::nullopt, std::nullopt, bins};
    if (title.size() == 1)
        settings.title = Rcpp::as<std::string>(title[0]);
    if (range.size() == 2) {
        settings.low = range[0];
        settings.high = range[1];
    }
    const auto checked = pictures::checkPanelSettings(*picture, settings);
    if (const auto* refusal = std::get_if<pictures::PictureRefusal>(&checked))
        throw std::invalid_argument(std::string(pictures::pictureSettingName(refusal->setting)) +
                                    ": " + refusal->reason);
    if (houtmanMaksShare.size() != ccei.size() || power.size() != ccei.size())
        throw std::invalid_argument("the values: one of each a subject");
    std::vector<pictures::SubjectValues> subjects;
    for (R_xlen_t k = 0; k < ccei.size(); ++k)
        subjects.push_back({valueAt(ccei, k), valueAt(houtmanMaksShare, k), valueAt(power, k)});
    const pictures::PictureOptions& options = std::get<pictures::PictureOptions>(checked);
    const pictures::PanelPicture made = pictures::panelPicture(*picture, subjects, source, options);
    if (!made.error.empty())
        throw std::invalid_argument(made.error);
    const std::string error =
        pictures::writePicture(made.scene, path, pictures::pngPixelsPerPoint(options));
    if (!error.empty())
        throw std::runtime_error(path + " could not be written: " + error);
}
