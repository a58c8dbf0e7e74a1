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
using engine::kShortLimit;
using engine::kVarianceLimit;


// At most `limit` characters of a field of the main window; nothing without a window.
std::string panelText(int id, std::size_t limit) {
    return core::hwnd ? core::hwnd->item(id).text(limit) : std::string();
}

}  // namespace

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

    std::string text = engine::verdictText(verdictLetter(v, s1, s5), v, s1, s5);
    if (text.empty())
        return;
    platform::Control& field = dialog.item(ids::kVerdict);
    field.setText(std::move(text));
    // Shown from its first line.
    field.select(0, 0);
}

}  // namespace kavrel::reports
