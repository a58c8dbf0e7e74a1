#include "reports/summary.h"

#include <cstddef>
#include <string>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "resources/main_window.h"
#include "resources/summary_dialog.h"

namespace kavrel::reports {
namespace {

namespace mw = resources::mainwin;
namespace ids = resources::summary;

// The panel texts are taken as far as the result buffers held them: one character less
// than their sizes of 10 (test values, counts) and 20 (the variance) bytes.
constexpr std::size_t kShortLimit = 9;
constexpr std::size_t kVarianceLimit = 19;

// At most `limit` characters of a field of the main window; nothing without a window.
std::string panelText(int id, std::size_t limit) {
    return core::hwnd ? core::hwnd->item(id).text(limit) : std::string();
}

// The verdict's text for its letter.
std::string verdict(char letter, double v, double s1, double s5) {
    switch (letter) {
        case 'A':
            return core::format(kVerdictA, v, s1, s5);
        case 'B':
            return core::format(kVerdictB, v, s1, s5);
        case 'C':
            return core::format(kVerdictC, v, s1, s5);
        case 'D':
            return core::format(kVerdictD, v, s5, s1);
        default:
            return {};
    }
}

}  // namespace

char verdictLetter(double v, double s1, double s5) {
    if (v < s1 && v < s5)
        return 'A';
    if (v > s1 && v > s5)
        return 'B';
    if (v < s1 && v > s5)
        return 'C';
    if (v > s1 && v < s5)
        return 'D';
    return 0;
}

char verdictOfTexts(std::string_view variance, std::string_view sigma1, std::string_view sigma5) {
    return verdictLetter(core::atof(variance.substr(0, kVarianceLimit)),
                         core::atof(sigma1.substr(0, kShortLimit)),
                         core::atof(sigma5.substr(0, kShortLimit)));
}

bool SUMMARYPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam, std::intptr_t) {
    return platform::valuesDialogProcedure(dialog, message, wParam, ids::kHelp,
                                           kSummaryHelpContext, SummaryOfResults);
}

void SummaryOfResults(platform::Window& dialog) {
    core::AnalysisState& s = core::state();
    s.sigma1Buff = panelText(mw::kSigma1, kShortLimit);
    s.sigma5Buff = panelText(mw::kSigma5, kShortLimit);
    s.TsurVarBuff = panelText(mw::kCompareWith, kVarianceLimit);
    s.GarpNum = panelText(mw::kGarpViolations, kShortLimit);
    s.WarpNum = panelText(mw::kWarpViolations, kShortLimit);

    dialog.item(ids::kSigma1).setText(s.sigma1Buff);
    dialog.item(ids::kSigma5).setText(s.sigma5Buff);
    dialog.item(ids::kWarpViolations).setText(s.WarpNum);
    dialog.item(ids::kGarpViolations).setText(s.GarpNum);

    const double s1 = core::atof(s.sigma1Buff);
    const double s5 = core::atof(s.sigma5Buff);
    const double v = core::atof(s.TsurVarBuff);
    s.TsurVar = v;

    std::string text = verdict(verdictLetter(v, s1, s5), v, s1, s5);
    if (text.empty())
        return;
    platform::Control& field = dialog.item(ids::kVerdict);
    field.setText(std::move(text));
    // Shown from its first line.
    field.select(0, 0);
}

}  // namespace kavrel::reports
