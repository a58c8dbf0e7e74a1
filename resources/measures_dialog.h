// The measures dialog's template "Measures" and the ids of its controls.
#pragma once

#include "platform/template.h"

namespace kavrel::resources {

namespace measures {
inline constexpr int kCceiGarp = 1101;
inline constexpr int kCceiWarp = 1102;
inline constexpr int kCceiSarp = 1103;
inline constexpr int kSarpViolations = 1104;
inline constexpr int kPower = 1105;
inline constexpr int kPowerError = 1106;
inline constexpr int kPredictiveSuccess = 1107;
inline constexpr int kDraws = 1108;        // how the power was drawn
inline constexpr int kHoutmanMaks = 1109;  // observations kept of all
inline constexpr int kVarian = 1110;
inline constexpr int kMoneyPumpLeast = 1111;
inline constexpr int kMoneyPumpLargest = 1112;
// The limits of the searches (Houtman-Maks, Varian's index, the least money pump): the
// solver's nodes and the seconds each search may take, typed in; Compute measures again.
inline constexpr int kNodeLimit = 1113;
inline constexpr int kSecondsLimit = 1114;
inline constexpr int kCompute = 1115;
inline constexpr int kNote = 1116;  // what the values are: measuring, not proven, cancelled
// The structure of preferences: whether a homothetic or a quasilinear utility explains the
// data, and how far the data are from one.
inline constexpr int kHomothetic = 1117;
inline constexpr int kQuasilinear = 1118;
inline constexpr int kOk = 1;
inline constexpr int kHelp = 998;
}  // namespace measures

const platform::DialogTemplate& MeasuresTemplate();

}  // namespace kavrel::resources
