#include "tools/transformation.h"

#include <cmath>
#include <limits>

#include "core/block.h"
#include "core/derived_matrices.h"
#include "platform/services.h"
#include "resources/math_dialog.h"
#include "tools/loaded_rows.h"

namespace kavrel::tools {
namespace {

namespace ids = resources::math;

double log10OrZero(double t) {
    return t > 0 ? std::log10(t) : 0.0;
}

double logOrZero(double t) {
    return t > 0 ? std::log(t) : 0.0;
}

// exp, with a result too large for a double replaced by the largest finite one; marks
// `overflowed` when that happens.
double boundedExp(double t, bool& overflowed) {
    const double value = std::exp(t);
    if (value != std::numeric_limits<double>::infinity())
        return value;
    overflowed = true;
    return std::numeric_limits<double>::max();
}

// Replaces every value the transformation covers by f(value).
template <typename F>
void transformCells(core::AnalysisState& s, F f) {
    // The matrix views of the last run still show that run.
    core::keepDerivedMatrices();
    s.expenditureVersion += 1;
    const std::ptrdiff_t n = loadedRows(s);
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        for (std::ptrdiff_t j = 2; j <= s.columnsT; ++j) {
            double& t = core::element(s.ptr_TotalData, s.columnsT, i, j);
            t = f(t);
        }
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        for (std::ptrdiff_t j = 1; j <= n; ++j) {
            double& e = core::element(s.ptr_Expenditure, s.columnsE, i, j);
            e = f(e);
        }
}

// Convert with a choice marked; otherwise the selection error, and the dialog stays.
void convertChosen(platform::Window& dialog) {
    const bool marked = dialog.item(ids::kLog10).checked() || dialog.item(ids::kLogE).checked() ||
                        dialog.item(ids::kExponent).checked();
    if (!marked) {
        platform::beep();
        platform::messageBox(&dialog, kNoChoiceText, kNoChoiceCaption, platform::Icon::Information);
        return;
    }
    DataConversion(dialog);
    core::state().Convert = kConvertNone;
    platform::endDialog(dialog, 1);
}

bool onClick(platform::Window& dialog, int id) {
    core::AnalysisState& s = core::state();
    switch (id) {
        case ids::kLog10:
            s.Convert = kConvertLog10;
            return true;
        case ids::kLogE:
            s.Convert = kConvertLogE;
            return true;
        case ids::kExponent:
            s.Convert = kConvertExponent;
            return true;
        case ids::kConvert:
            convertChosen(dialog);
            return true;
        case ids::kCancel:
            platform::endDialog(dialog, 0);
            s.Convert = kConvertNone;
            return true;
        case ids::kHelp:
            platform::showHelp(&dialog, platform::HelpCommand::Context, kMathHelpContext);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<Notice> TransformData(core::AnalysisState& s) {
    bool overflowed = false;
    const char* confirmation = nullptr;
    switch (s.Convert) {
        case kConvertLog10:
            transformCells(s, log10OrZero);
            confirmation = kLog10Text;
            break;
        case kConvertLogE:
            transformCells(s, logOrZero);
            confirmation = kLogEText;
            break;
        case kConvertExponent:
            transformCells(s, [&](double t) { return boundedExp(t, overflowed); });
            confirmation = kExponentText;
            break;
        default:
            return {};
    }
    std::vector<Notice> notices{{confirmation, kTransformedCaption}};
    if (overflowed)
        notices.push_back({kExponentOverflowText, kTransformedCaption});
    return notices;
}

void DataConversion(platform::Window& dialog) {
    for (const Notice& notice : TransformData(core::state()))
        platform::messageBox(&dialog, notice.text, notice.caption, platform::Icon::Information);
}

bool MATHPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
              std::intptr_t lParam) {
    // Nothing is preset: no choice is marked, whatever Convert holds.
    if (message == platform::msg::kInitDialog)
        return true;
    if (message != platform::msg::kCommand || lParam != platform::notify::kClicked)
        return false;
    return onClick(dialog, static_cast<int>(wParam));
}

}  // namespace kavrel::tools
