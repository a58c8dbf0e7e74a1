#include "shell/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "resources/matrix_dialog.h"
#include "resources/measures_dialog.h"
#include "tests/shell/shell_fixture.h"

namespace kavrel::shell {
namespace {

using testing::ProgramTest;
namespace ids = resources::mainwin;
namespace user = platform::headless::user;

using CommandsTest = ProgramTest;

TEST_F(CommandsTest, CommandsThatNeedDataAskForAFileFirst) {
    ASSERT_NE(start(), nullptr);
    struct Case {
        int id;
        const char* message;
    } cases[] = {
        {ids::kBegin, "Please load a data file first, then press Begin Test button."},
        {ids::kSummary,
         "Please load a data file first, and generate some results, then press the Summary "
         "button."},
        {ids::kStats, "Please load a data file first, then press the Stats button."},
        {ids::kConvert, "Please load a data file first, then press the Math button."},
        {ids::kMatrix, "Please load a data file first, then press Matrix button."},
        {ids::kMeasures, "Please load a data file first, then press the Measures button."},
        {ids::kGraph,
         "Please load a data file first, and generate some results, then press the Graph "
         "button."},
    };
    for (const Case& c : cases) {
        ui.clearRecords();
        main->command(c.id);  // the disabled ones are reached as commands
        ASSERT_EQ(ui.boxes().size(), 1u) << c.id;
        EXPECT_EQ(ui.boxes()[0].caption, "Select Data File");
        EXPECT_EQ(ui.boxes()[0].text, c.message);
        EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Information);
        EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
        EXPECT_EQ(ui.boxes()[0].ownerName, "Kavrel");
    }
}

TEST_F(CommandsTest, OpenCancelledInTheFilePickerLoadsNothingQuietly) {
    ASSERT_NE(start(), nullptr);
    press(ids::kOpen);  // the picker returns nothing
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(enabled(ids::kSave));
    EXPECT_FALSE(enabled(ids::kStats));
    press(ids::kBegin);
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{
                                "Select Data File: Please load a data file first, then press "
                                "Begin Test button."});
}

TEST_F(CommandsTest, OpenCancelledInTheDescriptionLoadsNothing) {
    ASSERT_NE(start(), nullptr);
    ui.pickNext(writeFile("data.txt", testing::kThreeObservations).string());
    ui.scriptDialog("Info", {user::clickStep(resources::info::kMethod2),
                             user::clickStep(resources::info::kCancel)});
    press(ids::kOpen);
    EXPECT_TRUE(core::state().szFile.empty());
    EXPECT_EQ(core::state().Method, 2);
    EXPECT_TRUE(ui.boxes().empty());
    press(ids::kBegin);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Select Data File");
}

TEST_F(CommandsTest, BeginEnablesTheResultCommands) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    ASSERT_FALSE(core::state().szFile.empty());
    EXPECT_FALSE(enabled(ids::kSave));
    EXPECT_FALSE(enabled(ids::kMeasures));
    EXPECT_FALSE(enabled(ids::kGraph));
    press(ids::kBegin);
    for (int id : {ids::kSave, ids::kClear, ids::kBegin, ids::kUndo, ids::kSummary, ids::kMatrix,
                   ids::kConvert, ids::kStats, ids::kMeasures, ids::kGraph})
        EXPECT_TRUE(enabled(id)) << id;
    // A later Open returns to the start state, even when its picker is cancelled.
    press(ids::kOpen);
    for (int id : {ids::kSave, ids::kClear, ids::kUndo, ids::kSummary, ids::kMatrix, ids::kConvert,
                   ids::kStats, ids::kMeasures, ids::kGraph})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_EQ(field(ids::kWarpViolations), "");
}

TEST_F(CommandsTest, CloseWithoutResultsEndsAtOnce) {
    ASSERT_NE(start(), nullptr);
    press(ids::kClose);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(main->destroyed());
    EXPECT_TRUE(ui.quitPosted());
    // The window is freed once no procedure runs: nothing may name it any more.
    EXPECT_EQ(core::hwnd, nullptr);
}

TEST_F(CommandsTest, CloseAfterBeginAsksWhetherToSave) {
    struct Case {
        platform::Answer answer;
        bool ends;
        bool saves;
    } cases[] = {{platform::Answer::Cancel, false, false},
                 {platform::Answer::No, true, false},
                 {platform::Answer::Yes, true, true}};
    for (const Case& c : cases) {
        ASSERT_NE(start(), nullptr);
        openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
        press(ids::kBegin);
        std::filesystem::remove(dir / "results.txt");
        ui.clearRecords();
        ui.answerNext(c.answer);
        press(ids::kClose);
        ASSERT_GE(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].caption, "Save Data");
        EXPECT_EQ(ui.boxes()[0].text, "Do you want to save?");
        EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Question);
        EXPECT_EQ(ui.boxes()[0].buttons, platform::Buttons::YesNoCancel);
        EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
        EXPECT_EQ(main->destroyed(), c.ends);
        EXPECT_EQ(std::filesystem::exists(dir / "results.txt"), c.saves);
        if (!main->destroyed()) {
            EXPECT_TRUE(enabled(ids::kSave));  // nothing changed
            platform::destroyWindow(*main);
        }
    }
}

TEST_F(CommandsTest, TheWindowMenusCloseEndsWithoutTheQuestion) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    ui.clearRecords();
    main->send(platform::msg::kClose);
    EXPECT_TRUE(main->destroyed());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(CommandsTest, AnUnreadableFileEndsTheProgram) {
    ASSERT_NE(start(), nullptr);
    openDescribed(dir / "missing.txt", 0, 1, "3", "3");
    EXPECT_EQ(shownBoxes(),
              (std::vector<std::string>{
                  "File Read Error: Unable to read file. Check path.",
                  "File Read Error: An error has occured reading this file. Either it doesn't "
                  "exist or it is an incompatible format. Kavrel will now terminate."}));
    EXPECT_EQ(ui.boxes()[1].icon, platform::Icon::Stop);
    EXPECT_EQ(ui.boxes()[1].ownerName, "Info");
    EXPECT_TRUE(ui.quitPosted());
    EXPECT_EQ(platform::findOpenDialog("Info"), nullptr);
}

// However memory runs out while a file is opened, the program ends the same way: with
// hardly any memory at all, in the preview of a file larger than the memory, or with
// blocks that would not fit.
struct OutOfMemoryCase {
    const char* name;
    std::uint64_t freeBytes;
    std::size_t lineBytes;  // one long line of this many bytes; 0: three observations
    const char* rows;
};

void PrintTo(const OutOfMemoryCase& c, std::ostream* out) {
    *out << c.name;
}

class OutOfMemoryTest : public ProgramTest,
                        public ::testing::WithParamInterface<OutOfMemoryCase> {};

TEST_P(OutOfMemoryTest, EndsTheProgram) {
    const OutOfMemoryCase& c = GetParam();
    ASSERT_NE(start(), nullptr);
    ui.setFreeMemory(c.freeBytes);
    std::string content = c.lineBytes ? std::string(c.lineBytes, '1') : testing::kThreeObservations;
    openDescribed(writeFile("data.txt", content), 0, 1, c.rows, "3");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Fatal Error");
    EXPECT_EQ(ui.boxes()[0].text,
              "Your computer does not have enough memory to continue. Please free up some "
              "memory then re-start this program. This program will now terminate.");
    EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Stop);
    EXPECT_EQ(ui.boxes()[0].ownerName, "Kavrel");
    EXPECT_TRUE(main->destroyed());
    EXPECT_TRUE(ui.quitPosted());
    EXPECT_EQ(platform::findOpenDialog("Info"), nullptr);
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, OutOfMemoryTest,
                         ::testing::Values(OutOfMemoryCase{"HardlyAny", 1000, 0, "3"},
                                           OutOfMemoryCase{"ThePreview", 6u << 20, 12u << 20, "3"},
                                           OutOfMemoryCase{"TheBlocks", 6u << 20, 0, "1000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, TheResultCommandsOpenTheirDialogsOnceDataAreLoaded) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    struct Case {
        int id;
        const char* dialog;
        int close;  // the button that ends it
    } cases[] = {{ids::kSummary, "Summary", 1},   {ids::kStats, "Stats", 1},
                 {ids::kConvert, "Math", 2},      {ids::kMatrix, "Matrix", 1},
                 {ids::kMeasures, "Measures", 1}, {ids::kAbout, "About", 1}};
    for (const Case& c : cases) {
        std::string opened;
        ui.scriptDialog(
            c.dialog, {[&](platform::Window& d) { opened = d.name(); }, user::clickStep(c.close)});
        press(c.id);
        EXPECT_EQ(opened, c.dialog);
        EXPECT_EQ(platform::findOpenDialog(c.dialog), nullptr) << c.dialog;
        EXPECT_TRUE(main->enabled());
    }
    EXPECT_TRUE(ui.abandonedDialogs().empty());
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(CommandsTest, CalculateOpensOneCalculatorThatEndsWithTheProgram) {
    ASSERT_NE(start(), nullptr);
    press(ids::kCalculate);
    platform::Window* calculator = core::hCalcBox;
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->name(), "Calc");
    press(ids::kCalculate);
    EXPECT_EQ(core::hCalcBox, calculator);
    platform::destroyWindow(*main);
    EXPECT_TRUE(calculator->destroyed());
    EXPECT_EQ(core::hCalcBox, nullptr);
}

TEST_F(CommandsTest, HelpOpensTheProgramsHelp) {
    ASSERT_NE(start(), nullptr);
    press(ids::kHelp);
    ASSERT_EQ(ui.helpCalls().size(), 1u);
    EXPECT_EQ(ui.helpCalls()[0].command, platform::HelpCommand::Contents);
    EXPECT_EQ(ui.helpCalls()[0].ownerName, "Kavrel");
}

// Every command tells its caller what it came to, and why when it did not do its work.
TEST_F(CommandsTest, CommandsReportTheirOutcome) {
    using Kind = core::Outcome::Kind;
    ASSERT_NE(start(), nullptr);
    auto run = [&](int id) {
        core::Outcome outcome = RunCommand(*main, id);
        ui.pump();
        return outcome;
    };
    EXPECT_EQ(run(ids::kBegin).kind, Kind::Refused);
    EXPECT_EQ(run(ids::kBegin).why, kLoadBeforeBegin);
    EXPECT_EQ(run(ids::kOpen).kind, Kind::Cancelled);  // no file chosen

    const auto data = writeFile("data.txt", testing::kThreeObservations);
    ui.pickNext(data.string());
    ui.scriptDialog("Info", {platform::headless::user::clickStep(resources::info::kOk)});
    core::Outcome refused = run(ids::kOpen);  // the description is refused, then cancelled
    EXPECT_EQ(refused.kind, Kind::Cancelled);

    openDescribed(data, 0, 1, "3", "3");
    EXPECT_EQ(run(ids::kBegin).kind, Kind::Done);
    EXPECT_EQ(run(ids::kSave).kind, Kind::Done);

    // A program directory that does not exist: Save and every OUTPUT fail, saying why.
    core::setProgramDirectory(dir / "nowhere");
    core::Outcome save = run(ids::kSave);
    EXPECT_EQ(save.kind, Kind::Failed);
    EXPECT_NE(save.why.find("cannot be opened for saving"), std::string::npos) << save.why;
    ui.scriptDialog("Matrix", {platform::headless::user::clickStep(resources::matrix::kCost),
                               platform::headless::user::clickStep(resources::matrix::kOutput),
                               platform::headless::user::clickStep(resources::matrix::kOk)});
    core::Outcome matrix = run(ids::kMatrix);
    EXPECT_EQ(matrix.kind, Kind::Failed);
    EXPECT_NE(matrix.why.find("expend.txt"), std::string::npos) << matrix.why;

    run(ids::kUndo);  // Save is enabled again: Close asks, and the person cancels
    ui.answerNext(platform::Answer::Cancel);
    EXPECT_EQ(run(ids::kClose).kind, Kind::Cancelled);
    EXPECT_FALSE(main->destroyed());
}

// A data file that cannot be read ends the program; Open says so.
TEST_F(CommandsTest, OpeningAFileThatCannotBeReadFails) {
    ASSERT_NE(start(), nullptr);
    ui.pickNext((dir / "missing.txt").string());
    ui.scriptDialog("Info",
                    {platform::headless::user::clickStep(resources::info::kSkip0),
                     platform::headless::user::clickStep(resources::info::kMethod1),
                     platform::headless::user::typeStep(resources::info::kPriceRows, "3"),
                     platform::headless::user::typeStep(resources::info::kPriceColumns, "3"),
                     platform::headless::user::typeStep(resources::info::kQuantityRows, "3"),
                     platform::headless::user::typeStep(resources::info::kQuantityColumns, "3"),
                     platform::headless::user::clickStep(resources::info::kOk)});
    core::Outcome outcome = RunCommand(*main, ids::kOpen);
    EXPECT_EQ(outcome.kind, core::Outcome::Kind::Failed);
    EXPECT_EQ(outcome.why, "the data file cannot be read");
}

// Open tells its caller, beside the boxes, where the file does not bear its description
// out; the data are read as described all the same.
TEST_F(CommandsTest, OpenNotesAFileThatDoesNotBearItsDescriptionOut) {
    namespace user = platform::headless::user;
    namespace info = resources::info;
    ASSERT_NE(start(), nullptr);
    struct Case {
        const char* content;
        const char* rows;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {testing::kThreeObservations, "3", {}},
        {testing::kThreeObservations,
         "5",
         {"the description asks for 5 observations, the file holds lines for 3; the missing "
          "ones are zeros"}},
        {"a b c d e f g\n", "1", {"the data lines hold no number at all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        ui.pickNext(writeFile("data.txt", c.content).string());
        ui.scriptDialog(
            "Info",
            {user::clickStep(info::kSkip0), user::clickStep(info::kMethod1),
             user::typeStep(info::kPriceRows, c.rows), user::typeStep(info::kPriceColumns, "3"),
             user::typeStep(info::kQuantityRows, c.rows),
             user::typeStep(info::kQuantityColumns, "3"), user::clickStep(info::kOk)});
        const core::Outcome outcome = RunCommand(*main, ids::kOpen);
        ui.pump();
        EXPECT_EQ(outcome.kind, core::Outcome::Kind::Done);
        EXPECT_EQ(outcome.notes, c.notes);
        EXPECT_FALSE(core::state().szFile.empty());
    }
}

// The dialog shows the measures of the data the window holds, each in its field.
TEST_F(CommandsTest, MeasuresShowsTheMeasuresOfTheLoadedData) {
    ASSERT_NE(start(), nullptr);
    // Two observations whose budget lines cross, each bundle cheaper at the other's prices.
    openDescribed(writeFile("data.txt", "1 10 5 1 0\n2 8 10 0 1\n"), 0, 1, "2", "2");
    press(ids::kBegin);
    std::map<int, std::string> shown;
    ui.scriptDialog("Measures", {[&](platform::Window& d) {
                                     for (const auto& control : d.controls())
                                         shown[control->id()] = control->text();
                                 },
                                 user::clickStep(platform::kIdOk)});
    press(ids::kMeasures);
    namespace m = resources::measures;
    // GARP holds below 0.8 (10 x 0.8 = 8, the cost of bundle 0 at 2's prices): every index
    // is 0.8; one SARP violation each way.
    EXPECT_EQ(shown[m::kCceiGarp], "0.8");
    EXPECT_EQ(shown[m::kCceiWarp], "0.8");
    EXPECT_EQ(shown[m::kCceiSarp], "0.8");
    EXPECT_EQ(shown[m::kSarpViolations], "2");
    EXPECT_EQ(shown[m::kHoutmanMaks], "1 of 2");
    // One efficiency down to 0.8 (or the other to 0.5): the waste of 0.2 over 2.
    EXPECT_EQ(shown[m::kVarian], "0.1");
    // The one cycle pumps 10 - 5 and 10 - 8 of the 20 spent on it.
    EXPECT_EQ(shown[m::kMoneyPumpLeast], "0.35");
    EXPECT_EQ(shown[m::kMoneyPumpLargest], "0.35");
    const double power = core::atof(shown[m::kPower]);
    EXPECT_GT(power, 0);
    EXPECT_LE(power, 1);
    // The data fail GARP: the predictive success is the power less 1.
    EXPECT_NEAR(core::atof(shown[m::kPredictiveSuccess]), power - 1, 1e-5);
    EXPECT_EQ(shown[m::kDraws], "Power from 1000 random data sets, seed 1.");
    EXPECT_TRUE(ui.boxes().empty());
}

// Memory that runs out inside a dialog's procedure takes the program's out-of-memory path
// (as Window::send does on std::bad_alloc): the command that was running fails, whatever
// its dialog had come to, and the program ends.
TEST_F(CommandsTest, ACommandDuringWhichMemoryRanOutFails) {
    ASSERT_NE(start(), nullptr);
    openDescribed(writeFile("data.txt", testing::kThreeObservations), 0, 1, "3", "3");
    press(ids::kBegin);
    ui.scriptDialog("Matrix", {user::clickStep(resources::matrix::kCost),
                               [](platform::Window&) { ASSERT_TRUE(platform::outOfMemory()); },
                               user::clickStep(resources::matrix::kOk)});
    const core::Outcome matrix = RunCommand(*main, ids::kMatrix);
    ui.pump();
    EXPECT_EQ(matrix.kind, core::Outcome::Kind::Failed);
    EXPECT_EQ(matrix.why, "not enough memory");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, kNoMemoryText);
    EXPECT_TRUE(main->destroyed());
}

}  // namespace
}  // namespace kavrel::shell
