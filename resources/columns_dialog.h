// The column choice of a file with a header row ("Columns"): which column holds the
// observations' labels, which the prices and which the quantities; its OK reads the file.
#pragma once

#include "platform/template.h"

namespace kavrel::resources {

namespace columns {
inline constexpr int kFile = 4001;  // the file's name and format, written when it opens
inline constexpr int kLabel = 4002;
inline constexpr int kPrices = 4003;
inline constexpr int kQuantities = 4004;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 998;
}  // namespace columns

const platform::DialogTemplate& ColumnsTemplate();

}  // namespace kavrel::resources
