#include "shell/measures_window.h"

#include <algorithm>
#include <string>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "engine/measures_run.h"
#include "engine/show.h"
#include "measures/demand.h"
#include "platform/services.h"
#include "resources/measures_dialog.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::measures;

// A searching index's text: its six digits, marked when it is the best found.
std::string searched(double value, bool exact) {
    return core::digitForm(value, 6) + (exact ? "" : " (best found)");
}

// Each random data set costs an expenditure matrix of its own: for large data the
// dialog leaves the power to kavrel-batch rather than keep the person waiting.
bool powerFits(const measures::Demand& d) {
    const double work = static_cast<double>(engine::kDefaultDraws) * static_cast<double>(d.n) *
                        static_cast<double>(d.n) *
                        static_cast<double>(std::max<std::ptrdiff_t>(d.goods, 1));
    return work <= kMeasuresWork;
}

// The measures, six significant digits each, over the observations the tests read: the
// request kavrel-batch makes for every measure, with the same defaults.
void fill(platform::Window& dialog) {
    const measures::Demand d = measures::demandOf(core::state());
    engine::MeasureRequest request = engine::everyMeasure();
    request.power = powerFits(d);
    const engine::MeasureValues m = engine::measuresOfState(request);
    auto show = [&](int id, double value) { dialog.item(id).setText(core::digitForm(value, 6)); };
    show(ids::kCceiGarp, *m.ccei);
    show(ids::kCceiWarp, *m.cceiWarp);
    show(ids::kCceiSarp, *m.cceiSarp);
    dialog.item(ids::kSarpViolations).setText(std::to_string(*m.sarpViolations));
    dialog.item(ids::kHoutmanMaks)
        .setText(std::to_string(m.houtmanMaks->kept) + " of " + std::to_string(d.n) +
                 (m.houtmanMaks->exact ? "" : " (best found)"));
    dialog.item(ids::kVarian).setText(searched(m.varian->index, m.varian->exact));
    if (m.moneyPump->defined) {
        dialog.item(ids::kMoneyPumpLeast).setText(searched(m.moneyPump->min, m.moneyPump->exact));
        show(ids::kMoneyPumpLargest, m.moneyPump->max);
    } else {
        dialog.item(ids::kMoneyPumpLeast).setText(engine::kUndefined);
        dialog.item(ids::kMoneyPumpLargest).setText(engine::kUndefined);
    }
    if (!m.power) {
        dialog.item(ids::kDraws).setText("Power not drawn for data this large: see kavrel-batch.");
        return;
    }
    show(ids::kPower, m.power->bronars);
    show(ids::kPowerError, m.power->standardError);
    show(ids::kPredictiveSuccess, m.power->predictiveSuccess);
    dialog.item(ids::kDraws)
        .setText("Power from " + std::to_string(m.power->draws) + " random data sets, seed " +
                 std::to_string(m.power->seed) + ".");
}

}  // namespace

bool MEASURESPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                  std::intptr_t) {
    return platform::valuesDialogProcedure(dialog, message, wParam, ids::kHelp,
                                           kMeasuresHelpContext, fill);
}

}  // namespace kavrel::shell
