// What a person may ask of a picture beyond its kind: its printed size, its title (the
// usual one, another, or none) and, for a panel's histograms, the range and the bins. The
// front ends take these as their users write them and hand them here as they are; the
// rules of every setting are only here, and each front end names a refused setting in its
// own terms (kavrel-batch --plot-size, Python size=, R size =) before the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kavrel::pictures {

// The settings as given. The lengths are texts with their unit, as "16cm", "160mm",
// "6.3in" (or "72pt"); empty for the picture's own.
struct PictureSettings {
    std::string width, height;
    std::optional<std::string> title;  // none: the usual title; "": no title drawn
    std::optional<double> low, high;   // the histogram's range; none: the data's
    std::string bins;                  // a whole number, "auto" or empty: from the data
};

enum class PictureSetting { Size, Title, Range, Bins };
// Its neutral name: "size", "title", "range", "bins".
const char* pictureSettingName(PictureSetting setting);

struct PictureRefusal {
    PictureSetting setting;
    std::string reason;  // neither the setting's name nor its value
};

// What the picture is drawn with. The size in points (1/72 inch); a height of 0 keeps
// the picture's own proportions at that width.
struct PictureOptions {
    double width = 0, height = 0;  // 0: the picture's own size
    std::optional<std::string> title;
    std::optional<double> low, high;
    int bins = 0;  // 0: from the data (Freedman and Diaconis' width)
};

// A PNG's pixels a point: two for the screen, 300 a printed inch for a picture given a
// printed size.
inline constexpr double kScreenPixelsPerPoint = 2, kPrintPixelsPerPoint = 300.0 / 72;
double pngPixelsPerPoint(const PictureOptions& options);

// The printed sizes a picture may be given, in points: from 3 cm to 100 cm a side.
inline constexpr double kLeastSide = 3 / 2.54 * 72, kMostSide = 100 / 2.54 * 72;
// The most bins a histogram is asked for.
inline constexpr int kMostBins = 1000;

// What a picture takes: the run's pictures and the panel's scatter take no range or bins.
enum class PictureTakes { SizeAndTitle, HistogramToo };

// The options, or the first setting refused (in the order of PictureSettings' members).
std::variant<PictureOptions, PictureRefusal> checkPictureSettings(const PictureSettings& settings,
                                                                  PictureTakes takes);

// A length's text in points ("16cm" -> 453.5), or none when it is not a number with a
// unit (cm, mm, in, pt).
std::optional<double> pointsOfLength(std::string_view text);

// WIDTH or WIDTHxHEIGHT ("16cm", "16cmx10cm") into the settings' width and height texts;
// false when the text has more than one x.
bool takeSizeText(std::string_view text, PictureSettings& settings);

}  // namespace kavrel::pictures
