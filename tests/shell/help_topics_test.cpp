// Every dialog's Help button opens its topic by context number, owned by the dialog, and
// leaves the dialog open: one table over the seven dialogs that have one.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/headless/user.h"
#include "resources/main_window.h"
#include "shell/commands.h"
#include "tests/shell/shell_fixture.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::mainwin;
namespace user = platform::headless::user;

struct HelpCase {
    int command;               // the main window's button that opens the dialog
    const char* templateName;  // the dialog
    unsigned long context;     // its topic
    int closer;                // the button that then closes it
    bool table = false;        // Open is given a file with a header row
};

void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << c.templateName;
}

class HelpTopicsTest : public testing::ProgramTest, public ::testing::WithParamInterface<HelpCase> {
  protected:
    void TearDown() override {
        setTableOpen(TableOpen::Describe);
        ProgramTest::TearDown();
    }
};

TEST_P(HelpTopicsTest, HelpOpensTheDialogsTopicAndKeepsTheDialog) {
    const HelpCase& c = GetParam();
    setTableOpen(c.table ? TableOpen::ChooseColumns : TableOpen::Describe);
    ASSERT_NE(start(), nullptr);
    const auto data = c.table ? writeFile("data.csv", "y,p,q\n1,2,3\n")
                              : writeFile("data.txt", testing::kThreeObservations);
    if (c.command != ids::kOpen) {
        openDescribed(data, 0, 1, "3", "3");
        press(ids::kBegin);
    } else {
        ui.pickNext(data.string());
    }
    bool openAfterHelp = false;
    ui.scriptDialog(c.templateName,
                    {user::clickStep(998), [&](platform::Window& d) { openAfterHelp = !d.ended(); },
                     user::clickStep(c.closer)});
    press(c.command);
    EXPECT_TRUE(openAfterHelp);
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].ownerName, c.templateName);
    EXPECT_EQ(ui.helpCalls()[0].command, platform::HelpCommand::Context);
    EXPECT_EQ(ui.helpCalls()[0].data, c.context);
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, HelpTopicsTest,
    ::testing::Values(HelpCase{ids::kOpen, "Info", 262, platform::kIdCancel},
                      HelpCase{ids::kOpen, "Columns", 275, platform::kIdCancel, true},
                      HelpCase{ids::kMatrix, "Matrix", 264, platform::kIdOk},
                      HelpCase{ids::kConvert, "Math", 265, platform::kIdCancel},
                      HelpCase{ids::kStats, "Stats", 272, platform::kIdOk},
                      HelpCase{ids::kSummary, "Summary", 273, platform::kIdOk},
                      HelpCase{ids::kMeasures, "Measures", 274, platform::kIdOk}),
    [](const auto& info) { return std::string(info.param.templateName); });

}  // namespace
}  // namespace kavrel::shell
