#include "resources/main_window.h"

#include "resources/rows.h"

namespace kavrel::resources {

using platform::ControlKind;
namespace st = platform::style;
namespace fr = platform::frame;

namespace {

constexpr unsigned kResultList =
    st::kBorder | st::kVScroll | st::kScrollBarAlways | st::kMultiSelect;

using rows::icon;
using rows::label;
using rows::named;

// A result field, named by the figure it shows.
platform::ControlTemplate field(int id, int x, int y, int w, int h, const char* name) {
    return named(rows::valueField(id, x, y, w, h), name);
}
platform::ControlTemplate button(int id, const char* text, int x, int y) {
    return rows::pushButton(id, text, x, y, 30, 17);
}

platform::DialogTemplate build() {
    using namespace mainwin;
    platform::DialogTemplate t;
    t.name = "Kavrel";
    t.windowClass = "Kavrel";
    t.caption = "Kavrel 1.2";
    t.x = 86;
    t.y = -68;
    t.width = 276;
    t.height = 189;
    t.fontName = "Times New Roman";
    t.fontPoints = 12;
    t.frame = fr::kVisible | fr::kCaption | fr::kSystemMenu | fr::kSizingBorder | fr::kMinimizeBox |
              fr::kMaximizeBox;
    t.controls = {
        // WARP results, on the left.
        label("WARP Results", 28, 2, 60, 9),
        label("Observations (i, j)", 4, 14, 96, 8),
        named({kWarpPairsIJ, ControlKind::ListBox, "", 4, 23, 96, 31, kResultList},
              "WARP Observations (i, j)"),
        label("Observations (j, i)", 4, 55, 96, 7),
        named({kWarpPairsJI, ControlKind::ListBox, "", 4, 62, 96, 27, kResultList},
              "WARP Observations (j, i)"),
        label("Above Diagonal:", 3, 92, 50, 9),
        field(kAboveDiagonal, 54, 91, 50, 11, "WARP Above Diagonal"),
        label("Below Diagonal:", 3, 107, 50, 9),
        field(kBelowDiagonal, 53, 106, 54, 10, "WARP Below Diagonal"),
        label("Violations: ", 3, 118, 35, 9),
        field(kWarpViolations, 39, 117, 32, 9, "WARP Violations"),
        // Tsur's test statistic, in the middle.
        label("Tsur's Test Statistic ", 110, 2, 70, 9),
        label("for GARP", 126, 10, 32, 9),
        label("n  =", 116, 22, 16, 8),
        field(kObservations, 134, 21, 31, 10, "Number of observations n"),
        icon("RHO", 119, 30),
        label("=", 130, 34, 4, 8),
        field(kRho, 135, 33, 31, 10, "rho"),
        icon("CHI1", 111, 43),
        label("=", 129, 48, 4, 8),
        field(kChiSquare1, 135, 47, 31, 10, "chi-square 1%"),
        icon("CHI5", 111, 61),
        label("=", 129, 64, 4, 8),
        field(kChiSquare5, 134, 63, 31, 9, "chi-square 5%"),
        label("Test Values", 119, 76, 44, 8),
        icon("SIGMA", 109, 82),
        label("=", 129, 87, 4, 8),
        field(kSigma1, 136, 86, 35, 10, "Test value sigma 1%"),
        icon("SIGMA5", 109, 98),
        label("=", 129, 103, 4, 8),
        field(kSigma5, 136, 102, 36, 10, "Test value sigma 5%"),
        label("Compare with:", 86, 118, 48, 8),
        field(kCompareWith, 135, 117, 38, 10, "Compare with variance of log expenditures"),
        // GARP results, on the right.
        label("GARP Results", 208, 3, 52, 8),
        label("Violations:", 175, 13, 36, 8),
        field(kGarpViolations, 212, 12, 37, 10, "GARP Violations"),
        named({kGarpList, ControlKind::ListBox, "", 175, 23, 95, 71, kResultList},
              "GARP Violations list"),
        rows::blackLine(3, 128, 272),
        // The commands.
        button(kBegin, "&Begin", 13, 133),
        button(kStats, "&Stats", 13, 151),
        button(kMatrix, "&Matrix", 45, 133),
        button(kConvert, "&Convert", 45, 151),
        button(kOpen, "&Open", 89, 133),
        button(kClear, "&Clear", 89, 151),
        button(kSave, "&Save", 121, 133),
        button(kUndo, "&Undo", 121, 151),
        button(kSummary, "&Summary", 162, 133),
        button(kClose, "&Close", 162, 151),
        button(kCalculate, "&Calculate", 193, 133),
        button(kMeasures, "M&easures", 193, 151),
        button(kAbout, "&About", 225, 133),
        button(kHelp, "&Help", 225, 151),
        // Beyond the commands of old: below them, left of the clock.
        button(kExport, "E&xport", 45, 169),
        // The clock.
        named({kClock, ControlKind::Edit, "", 83, 174, 136, 10,
               st::kAlignRight | st::kDisabled | st::kNoBorder},
              "Date and time"),
    };
    return t;
}

}  // namespace

const platform::DialogTemplate& MainWindowTemplate() {
    static const platform::DialogTemplate layout = build();
    return layout;
}

}  // namespace kavrel::resources
