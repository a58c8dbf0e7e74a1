// Every dialog template as the program's windows are described: name, caption, size,
// font, frame, position, and ids that name one control each, with the Help button at 998
// wherever a dialog has context help. One table over all nine.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "resources/about_dialog.h"
#include "resources/calc_dialog.h"
#include "resources/columns_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/matrix_dialog.h"
#include "resources/stats_dialog.h"
#include "resources/summary_dialog.h"

namespace kavrel::resources {
namespace {

namespace fr = platform::frame;
using platform::DialogTemplate;

constexpr unsigned kDialogFrame = fr::kCaption | fr::kSystemMenu | fr::kModalFrame;

struct TemplateCase {
    const DialogTemplate& (*layout)();
    const char* name;
    const char* caption;
    int x, y, width, height;
    int points;
    unsigned frame;
    bool help;  // has a Help button with context help (998)
};

void PrintTo(const TemplateCase& c, std::ostream* out) {
    *out << c.name;
}

class TemplatesTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplatesTest, StandAsDescribed) {
    const TemplateCase& c = GetParam();
    const DialogTemplate& t = c.layout();
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.caption, c.caption);
    EXPECT_EQ(t.x, c.x);
    EXPECT_EQ(t.y, c.y);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    EXPECT_EQ(t.fontName, "Times New Roman");
    EXPECT_EQ(t.fontPoints, c.points);
    EXPECT_EQ(t.frame, c.frame);
    std::vector<int> ids;
    for (const auto& row : t.controls) {
        if (row.id == platform::kNoId)
            continue;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), row.id), 0) << "id " << row.id;
        ids.push_back(row.id);
    }
    const platform::ControlTemplate* help = t.find(998);
    EXPECT_EQ(help != nullptr, c.help);
    if (help) {
        EXPECT_EQ(help->kind, platform::ControlKind::PushButton);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, TemplatesTest,
    ::testing::Values(
        TemplateCase{MainWindowTemplate, "Kavrel", "Kavrel 1.2", 86, -68, 276, 189, 12,
                     fr::kVisible | fr::kCaption | fr::kSystemMenu | fr::kSizingBorder |
                         fr::kMinimizeBox | fr::kMaximizeBox,
                     false},
        TemplateCase{InfoTemplate, "Info", "Data Information", 0, 0, 156, 172, 12, kDialogFrame,
                     true},
        TemplateCase{ColumnsTemplate, "Columns", "Data Columns", 0, 0, 222, 150, 12, kDialogFrame,
                     true},
        TemplateCase{SummaryTemplate, "Summary", "Summary of Results", 0, 0, 207, 238, 10,
                     kDialogFrame, true},
        TemplateCase{MatrixTemplate, "Matrix", "Data Used in Analysis", 0, 0, 325, 142, 10,
                     kDialogFrame, true},
        TemplateCase{StatsTemplate, "Stats", "Statistics", 0, 0, 142, 121, 12, kDialogFrame, true},
        TemplateCase{MathTemplate, "Math", "Math", 0, 0, 142, 85, 12, kDialogFrame, true},
        // A modeless window that shows itself; without a window menu only Exit closes it.
        TemplateCase{CalcTemplate, "Calc", "Calculator", 0, 0, 147, 129, 12,
                     fr::kVisible | fr::kCaption | fr::kSizingBorder, false},
        TemplateCase{AboutTemplate, "About", "About Kavrel", 14, 10, 152, 153, 12, kDialogFrame,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrel::resources
