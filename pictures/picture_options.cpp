/*
 * Turns the texts of a picture's settings into checked options, with lengths in points, 72 to the
 * inch. takeSizeText only splits a size into its sides; checkPictureSettings later judges them and
 * everything else, and returns the first refusal it meets. An empty text means the setting was not
 * given and leaves the option at its default.
 */
#include "pictures/picture_options.h"

#include <cmath>
#include <cstdlib>

#include "core/number_text.h"

namespace kavrel::pictures {

namespace {

// A unit's ending and its length in points: 1cm is 72 / 2.54, about 28.35, so 16cm is about 453.5.
struct Unit {
    std::string_view name;
    double points;
};
constexpr Unit kUnits[] = {{"cm", 72 / 2.54}, {"mm", 7.2 / 2.54}, {"in", 72}, {"pt", 1}};

std::optional<PictureRefusal> checkSide(const std::string& text, double& points) {
    if (text.empty())
        return std::nullopt;
    const std::optional<double> length = pointsOfLength(text);
    if (!length)
        return PictureRefusal{PictureSetting::Size,
                              "not a length with its unit (16cm, 160mm, 6.3in)"};
    // The limits are compared in points, and the slack of 1e-9 lets a side exactly at a limit pass
    // when its conversion rounds, as 30mm may against 3cm.
    if (!(*length >= kLeastSide - 1e-9 && *length <= kMostSide + 1e-9))
        return PictureRefusal{PictureSetting::Size, "not a length from 3cm to 100cm"};
    points = *length;
    return std::nullopt;
}

std::optional<PictureRefusal> checkBins(const std::string& text, int& bins) {
    // Both words leave `bins` untouched, so its default stands for the automatic choice.
    if (text.empty() || text == "auto")
        return std::nullopt;
    const std::optional<int> value = core::wholeIn(text, 1, kMostBins);
    if (!value)
        return PictureRefusal{PictureSetting::Bins,
                              "not auto or a whole number from 1 to " + std::to_string(kMostBins)};
    bins = *value;
    return std::nullopt;
}

}  // namespace

const char* pictureSettingName(PictureSetting setting) {
    switch (setting) {
        case PictureSetting::Size:
            return "size";
        case PictureSetting::Title:
            return "title";
        case PictureSetting::Range:
            return "range";
        case PictureSetting::Bins:
            return "bins";
    }
    return "";
}

// An asked width means a size on paper, which needs the print resolution; otherwise the picture is
// taken to be for the screen.
double pngPixelsPerPoint(const PictureOptions& options) {
    return options.width > 0 ? kPrintPixelsPerPoint : kScreenPixelsPerPoint;
}

std::optional<double> pointsOfLength(std::string_view text) {
    for (const Unit& unit : kUnits) {
        // The text must be longer than the unit, so "cm" alone is no length. No unit is the ending
        // of another, so the order of the table does not matter.
        if (text.size() <= unit.name.size() ||
            text.substr(text.size() - unit.name.size()) != unit.name)
            continue;
        // strtod needs a terminated string, which a view does not promise.
        const std::string number(text.substr(0, text.size() - unit.name.size()));
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        // The whole number part must be used up, so "16 cm" fails on its space, and "1e999cm"
        // fails as infinite. A negative length passes here and is refused by checkSide's range.
        if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value))
            return std::nullopt;
        return value * unit.points;
    }
    return std::nullopt;
}

// "16cmx10cm" gives both sides; "16cm" clears any height set earlier. A second x returns false
// with the settings unchanged. "x10cm" is accepted here with an empty width, which
// checkPictureSettings then refuses.
bool takeSizeText(std::string_view text, PictureSettings& settings) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        settings.width = std::string(text);
        settings.height.clear();
        return true;
    }
    if (text.find('x', x + 1) != std::string_view::npos)
        return false;
    settings.width = std::string(text.substr(0, x));
    settings.height = std::string(text.substr(x + 1));
    return true;
}

std::variant<PictureOptions, PictureRefusal> checkPictureSettings(const PictureSettings& settings,
                                                                  PictureTakes takes) {
    PictureOptions options;
    if (!settings.height.empty() && settings.width.empty())
        return PictureRefusal{PictureSetting::Size, "a height needs a width"};
    if (auto refusal = checkSide(settings.width, options.width))
        return *refusal;
    if (auto refusal = checkSide(settings.height, options.height))
        return *refusal;
    options.title = settings.title;
    const bool histogram = takes == PictureTakes::HistogramToo;
    // One end alone is enough to enter, so that half a range is refused rather than dropped.
    if (settings.low || settings.high) {
        if (!histogram)
            return PictureRefusal{PictureSetting::Range,
                                  "is a histogram's: this picture's axes follow the data"};
        // Both ends must be there before they are read, and the strict comparison also refuses an
        // empty range such as 1 to 1.
        if (!settings.low || !settings.high || !std::isfinite(*settings.low) ||
            !std::isfinite(*settings.high) || !(*settings.low < *settings.high))
            return PictureRefusal{PictureSetting::Range,
                                  "not two numbers, the low before the high"};
        options.low = settings.low;
        options.high = settings.high;
    }
    if (!settings.bins.empty() && !histogram)
        return PictureRefusal{PictureSetting::Bins,
                              "are a histogram's: this picture draws no bins"};
    // For a picture without bins the text is empty by now, so this changes nothing.
    if (auto refusal = checkBins(settings.bins, options.bins))
        return *refusal;
    return options;
}

}  // namespace kavrel::pictures
