#include "tools/statistics.h"

#include <vector>

#include "core/analysis_state.h"
#include "core/block.h"
#include "engine/show.h"
#include "platform/services.h"
#include "resources/stats_dialog.h"
#include "tools/loaded_rows.h"

namespace kavrel::tools {
namespace {

namespace ids = resources::stats;

// The observed expenditures: the diagonal of the expenditure matrix.
std::vector<double> expenditures(const core::AnalysisState& s) {
    std::vector<double> x;
    const std::ptrdiff_t n = loadedRows(s);
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        x.push_back(core::element(s.ptr_Expenditure, s.columnsE, i, i));
    return x;
}

}  // namespace

Statistics LoadedStatistics() {
    const core::AnalysisState& s = core::state();
    return ExpenditureStatistics(s.NumObs, expenditures(s));
}

void DoStats(platform::Window& dialog) {
    using namespace engine::shown;
    const core::AnalysisState& s = core::state();
    const Statistics stats = ExpenditureStatistics(s.NumObs, expenditures(s));
    auto show = [&](int id, const engine::Shown& shown, const std::optional<double>& value) {
        dialog.item(id).setText(engine::textOf(shown, value));
    };
    show(ids::kMean, kMean, stats.mean);
    show(ids::kStandardDeviation, kStandardDeviation, stats.standardDeviation);
    show(ids::kSkewness, kSkewness, stats.skewness);
    show(ids::kKurtosis, kKurtosis, stats.kurtosis);
}

bool STATSPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
               std::intptr_t lParam) {
    if (message == platform::msg::kInitDialog) {
        DoStats(dialog);
        return true;
    }
    if (message != platform::msg::kCommand || lParam != platform::notify::kClicked)
        return false;
    switch (static_cast<int>(wParam)) {
        case ids::kHelp:
            platform::showHelp(&dialog, platform::HelpCommand::Context, kStatsHelpContext);
            return true;
        case ids::kOk:
            platform::endDialog(dialog, 1);
            return true;
        default:
            return false;
    }
}

}  // namespace kavrel::tools
