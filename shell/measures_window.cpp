#include "shell/measures_window.h"

#include <algorithm>
#include <string>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "measures/ccei.h"
#include "measures/houtman_maks.h"
#include "measures/money_pump.h"
#include "measures/varian.h"
#include "measures/power.h"
#include "platform/services.h"
#include "resources/measures_dialog.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::measures;

// The measures, six significant digits each, over the observations the tests read.
void fill(platform::Window& dialog) {
    const measures::Demand d = measures::demandOf(core::state());
    auto show = [&](int id, double value) { dialog.item(id).setText(core::digitForm(value, 6)); };
    show(ids::kCceiGarp, measures::ccei(measures::Axiom::Garp, d));
    show(ids::kCceiWarp, measures::ccei(measures::Axiom::Warp, d));
    show(ids::kCceiSarp, measures::ccei(measures::Axiom::Sarp, d));
    dialog.item(ids::kSarpViolations).setText(std::to_string(measures::violationsAt(d, 1.0).sarp));
    const measures::HoutmanMaks hm = measures::houtmanMaks(d, kMeasuresSeconds);
    dialog.item(ids::kHoutmanMaks)
        .setText(std::to_string(hm.kept) + " of " + std::to_string(d.n) +
                 (hm.exact ? "" : " (best found)"));
    const measures::VarianIndex varian = measures::varianIndex(d, kMeasuresSeconds);
    dialog.item(ids::kVarian)
        .setText(core::digitForm(varian.index, 6) + (varian.exact ? "" : " (best found)"));
    const measures::MoneyPump pump = measures::moneyPump(d, {measures::kDefaultPumpWork, kMeasuresSeconds});
    if (pump.defined) {
        dialog.item(ids::kMoneyPumpLeast)
            .setText(core::digitForm(pump.min, 6) + (pump.exact ? "" : " (best found)"));
        show(ids::kMoneyPumpLargest, pump.max);
    } else {
        dialog.item(ids::kMoneyPumpLeast).setText("undefined");
        dialog.item(ids::kMoneyPumpLargest).setText("undefined");
    }
    // Each random data set costs an expenditure matrix of its own: for large data the
    // dialog leaves the power to kavrel-batch rather than keep the person waiting.
    const double work = static_cast<double>(kMeasuresDraws) * static_cast<double>(d.n) *
                        static_cast<double>(d.n) * static_cast<double>(std::max<std::ptrdiff_t>(d.goods, 1));
    if (work > kMeasuresWork) {
        dialog.item(ids::kDraws).setText("Power not drawn for data this large: see kavrel-batch.");
        return;
    }
    const measures::Power power = measures::bronarsPower(d, kMeasuresDraws, kMeasuresSeed);
    show(ids::kPower, power.bronars);
    show(ids::kPowerError, power.standardError);
    show(ids::kPredictiveSuccess, power.predictiveSuccess);
    dialog.item(ids::kDraws).setText("Power from " + std::to_string(kMeasuresDraws) +
                                     " random data sets, seed " +
                                     std::to_string(kMeasuresSeed) + ".");
}

}  // namespace

bool MEASURESPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam, std::intptr_t) {
    return platform::valuesDialogProcedure(dialog, message, wParam, ids::kHelp,
                                           kMeasuresHelpContext, fill);
}

}  // namespace kavrel::shell
