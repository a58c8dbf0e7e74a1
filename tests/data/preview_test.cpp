// The preview of the data description dialog: every line of the file, unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "data/info_dialog.h"
#include "platform/headless/headless_platform.h"
#include "platform/services.h"
#include "resources/info_dialog.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::data {
namespace {

using core::state;

class PreviewTest : public kavrel::testing::HeadlessTest {
  protected:
    void TearDown() override {
        if (dialog && !dialog->destroyed())
            platform::destroyWindow(*dialog);
        HeadlessTest::TearDown();
    }

    // Opens the dialog on a file of this content; its initialisation fills the preview.
    platform::Control& previewOf(const std::string& content) {
        state().szFile = writeFile("data.txt", content).string();
        if (dialog)
            platform::destroyWindow(*dialog);
        dialog = platform::createModelessDialog(resources::InfoTemplate(), main, INFOPROC);
        return dialog->item(resources::info::kPreview);
    }

    platform::Window* dialog = nullptr;
};

TEST_F(PreviewTest, ShowsEveryLineWithoutItsLineBreak) {
    const std::string longLine(1500, '7');
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"header and data",
         "Year p1 p2 q1 q2\n1 10 20 3 4\n2 11 21 5 6\n",
         {"Year p1 p2 q1 q2", "1 10 20 3 4", "2 11 21 5 6"}},
        {"last line without a line break", "a b\nlast line", {"a b", "last line"}},
        {"empty file", "", {}},
        {"CR LF", "x y\r\nz\r\n", {"x y", "z"}},
        {"blank lines and separators kept", "\n1\t2, 3 \n\n", {"", "1\t2, 3 ", ""}},
        {"a line over 1023 characters",
         longLine + "\nend\n",
         {longLine.substr(0, 1023), longLine.substr(1023), "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Control& preview = previewOf(c.content);
        EXPECT_EQ(platform::entryTexts(preview.items()), c.entries);
        EXPECT_TRUE(ui.boxes().empty());
    }
}

TEST_F(PreviewTest, ScrollsSidewaysFarEnoughForTheWidestEntry) {
    EXPECT_EQ(previewOf("1 10 20 3 4\n").horizontalExtent(), 2000);
    // The headless font measures a fixed width a character.
    const int widest = 1023 * platform::headless::HeadlessPlatform::kCharWidth;
    EXPECT_EQ(previewOf(std::string(1500, 'w') + "\n").horizontalExtent(), widest);
}

TEST_F(PreviewTest, AFileThatCannotBeReadLeavesThePreviewEmpty) {
    for (const std::string& path : {(dir / "gone.txt").string(), dir.string()}) {
        SCOPED_TRACE(path);
        ui.clearRecords();
        state().szFile = path;
        if (dialog)
            platform::destroyWindow(*dialog);
        dialog = platform::createModelessDialog(resources::InfoTemplate(), main, INFOPROC);
        EXPECT_EQ(dialog->item(resources::info::kPreview).count(), 0u);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, kPreviewErrorText);
        EXPECT_EQ(ui.boxes()[0].caption, kPreviewErrorCaption);
        EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Information);
        EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
        EXPECT_EQ(ui.boxes()[0].ownerName, "Info");
        EXPECT_FALSE(dialog->ended());
    }
}

}  // namespace
}  // namespace kavrel::data
