#include "resources/columns_dialog.h"

#include "resources/rows.h"

namespace kavrel::resources {

using platform::ControlKind;
namespace st = platform::style;

namespace {

// One of the three lists of the header's columns, under its heading.
platform::ControlTemplate list(int id, int x, unsigned choice, const char* name) {
    return rows::named(
        {id, ControlKind::ListBox, "", x, 27, 66, 72, st::kBorder | st::kVScroll | choice}, name);
}

platform::DialogTemplate build() {
    using namespace columns;
    platform::DialogTemplate t = rows::dialog("Columns", "Data Columns", 222, 150, 12);
    t.controls = {
        rows::named({kFile, ControlKind::StaticText, "", 6, 5, 210, 9, st::kNone}, "Data file"),
        rows::label("Label column:", 6, 17, 66, 9),
        rows::label("Price columns:", 78, 17, 66, 9),
        rows::label("Quantity columns:", 150, 17, 66, 9),
        list(kLabel, 6, st::kNone, "Label column"),
        list(kPrices, 78, st::kMultiSelect, "Price columns"),
        list(kQuantities, 150, st::kMultiSelect, "Quantity columns"),
        rows::label("The prices and the quantities pair up in the header's order: the first "
                    "price column marked goes with the first quantity column marked, and so on.",
                    6, 102, 210, 18),
        rows::blackLine(5, 124, 212),
        rows::pushButton(kOk, "&OK", 40, 128, 30, 18),
        rows::pushButton(kCancel, "&Cancel", 76, 128, 30, 18),
        rows::pushButton(kHelp, "&Help", 152, 128, 30, 18),
    };
    return t;
}

}  // namespace

const platform::DialogTemplate& ColumnsTemplate() {
    static const platform::DialogTemplate layout = build();
    return layout;
}

}  // namespace kavrel::resources
