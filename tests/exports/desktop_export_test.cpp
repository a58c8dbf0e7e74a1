// The desktop's Export command on the headless platform: the Save As dialog it asks, what
// it tells, and files that are the command line's to the byte for the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/analysis_state.h"
#include "platform/headless/user.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/measures_dialog.h"
#include "shell/export_command.h"
#include "tests/exports/export_files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/test_files.h"

namespace kavrel::testing {
namespace {

namespace fs = std::filesystem;
namespace ids = resources::mainwin;
namespace user = platform::headless::user;

// The endings of the file names that one CSV export makes. Two tests lean on this list:
// expectSameFiles looks for a file per entry, and the workbook test expects as many sheets as
// entries, with the sheet at index 3 named for "measures".
const char* const kLists[] = {"results",     "warp_pairs", "garp_violations", "measures",
                              "expenditure", "garp",       "garpe",           "warp"};

class DesktopExportTest : public ProgramTest {
  protected:
    // The numbers here and the options --skip 1 --method 1 --rows 12 --goods 3 in batchExport
    // describe the same data. Change one without the other and the comparison of files no longer
    // compares the same run.
    void loadFirstExample() {
        openDescribed(fs::path(KAVREL_EXAMPLES) / "method1.txt", 1, 1, "12", "3");
    }
    // Export into `file` as the Save As dialog's answer; the boxes it showed.
    std::vector<std::string> exportTo(const fs::path& file) {
        // Cleared first, so that the boxes returned belong to this export and not to an earlier
        // step.
        ui.clearRecords();
        // The answer has to be in place before the command, because the dialog is asked while the
        // command runs.
        ui.pickSaveNext(file.string());
        // Sent to the window directly, so that an export can also be tried while its control is
        // disabled, as the test of the refusals does.
        main->command(ids::kExport);
        ui.pump();
        return shownBoxes();
    }
    // kavrel-batch on the first example, exporting to `file`.
    void batchExport(const std::string& measures, const fs::path& file) {
        // The --out directory is kept apart from the exports, which go to `file` and are compared
        // in `dir`.
        fs::create_directories(dir / "batch");
        const std::string command = std::string("'") + KAVREL_BATCH +
                                    "' --skip 1 --method 1 --rows 12 --goods 3 --measures " +
                                    measures + " --out '" + (dir / "batch").string() +
                                    "' --export '" + file.string() + "' '" + KAVREL_EXAMPLES +
                                    "/method1.txt' >/dev/null 2>&1";
        // std::system gives a wait status, not the exit code, so it has to be taken apart: a run
        // ended by a signal fails WIFEXITED. A failed ASSERT leaves only this helper; the test
        // that called it goes on.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    }
    // Takes the two stems: for "d" and "b" the first pair is d-results.csv and b-results.csv. The
    // whole contents are compared, so a difference in line ends or digits counts too.
    void expectSameFiles(const std::string& desktop, const std::string& batch) {
        for (const char* list : kLists) {
            const std::string name = std::string("-") + list + ".csv";
            // Checked before reading, so that a list the desktop did not write is told by its
            // name.
            ASSERT_TRUE(fs::exists(dir / (desktop + name))) << desktop + name;
            EXPECT_EQ(readFile(dir / (desktop + name)), readFile(dir / (batch + name))) << list;
        }
    }
};

TEST_F(DesktopExportTest, TheFilesAreTheCommandLinesForTheSameRunAndMeasures) {
    ASSERT_NE(start(), nullptr);
    loadFirstExample();
    press(ids::kBegin);
    // Without the Measures dialog: the measures that take no search.
    const std::vector<std::string> told = exportTo(dir / "d.csv");
    // An ASSERT, since told[0] is read next.
    ASSERT_EQ(told.size(), 1u);
    // rfind with position 0 matches only at the start, so this asks for a prefix: the caption, the
    // first two files in the order of kLists, one to a line.
    EXPECT_EQ(
        told[0].rfind("Export Results: Results exported to:\n" + (dir / "d-results.csv").string() +
                          "\n" + (dir / "d-warp_pairs.csv").string() + "\n",
                      0),
        0u)
        << told[0];
    batchExport("ccei,axioms", dir / "b.csv");
    expectSameFiles("d", "b");
    // After the Measures dialog: the measures it showed.
    ui.scriptDialog(resources::MeasuresTemplate().name,
                    {user::clickStep(resources::measures::kOk)});
    // The dialog's script is set before this press, which opens the dialog and lets the script
    // close it with OK.
    press(ids::kMeasures);
    exportTo(dir / "dm.csv");
    batchExport("all", dir / "bm.csv");
    expectSameFiles("dm", "bm");
    // Equal files could both lack the searched measures. This line shows that the search's result
    // is there: 11 of the 12 rows kept.
    EXPECT_NE(readFile(dir / "dm-measures.csv").find("houtman_maks.kept,11"), std::string::npos);
}

// Export is long work that the person may cancel at any of its reports, while the measures
// are made or a file is written: then the file under way is not made (no side file stays
// either), and only the files written whole before it stay, told in a box; a workbook or a
// LaTeX file is all or nothing. Uncancelled, the same export writes every file.
TEST_F(DesktopExportTest, ACancelledExportLeavesOnlyWholeFilesAndSaysWhich) {
    ASSERT_NE(start(), nullptr);
    loadFirstExample();
    press(ids::kBegin);
    for (const std::string kind : {"xlsx", "csv", "tex"}) {
        bool cancelledBetweenFiles = false;
        bool finished = false;
        for (int reports = 0; reports < 100 && !finished; ++reports) {
            const fs::path out = dir / (kind + std::to_string(reports));
            fs::create_directories(out);
            ui.cancelNextWork(reports);
            const std::vector<std::string> told = exportTo(out / ("r." + kind));
            ASSERT_FALSE(ui.works().empty());
            EXPECT_EQ(ui.works().back(), shell::kExportWorkTitle);
            std::vector<fs::path> left;
            for (const fs::directory_entry& entry : fs::directory_iterator(out))
                left.push_back(entry.path());
            finished =
                told.size() == 1 && told[0].rfind("Export Results: Results exported", 0) == 0;
            if (finished) {
                EXPECT_EQ(left.size(), kind == "csv" ? std::size(kLists) : 1u) << kind;
                break;
            }
            // The files written whole, in the order of the lists, and nothing else.
            std::string written;
            std::size_t whole = 0;
            for (const char* list : kLists) {
                const fs::path file = out / (std::string("r-") + list + ".csv");
                if (!fs::exists(file))
                    break;
                written += "\n" + file.string();
                ++whole;
            }
            EXPECT_EQ(left.size(), whole) << kind << " cancelled at report " << reports;
            if (whole == 0) {
                EXPECT_TRUE(told.empty()) << told[0];
                continue;
            }
            cancelledBetweenFiles = true;
            EXPECT_EQ(told, std::vector<std::string>{
                                "Export Results: " + std::string(shell::kExportCancelled) +
                                "\n\nWritten before:" + written});
        }
        EXPECT_TRUE(finished) << kind;
        EXPECT_EQ(cancelledBetweenFiles, kind == "csv") << kind;
    }
}

// Follows the Export control through a session: disabled at the start and after loading, enabled
// by Begin, disabled again by Open. In between it checks the dialog's request and one export each
// to a workbook and to LaTeX.
TEST_F(DesktopExportTest, TheSaveAsDialogOffersTheThreeKindsInTheProgramDirectory) {
    ASSERT_NE(start(), nullptr);
    EXPECT_FALSE(enabled(ids::kExport));
    loadFirstExample();
    EXPECT_FALSE(enabled(ids::kExport));
    press(ids::kBegin);
    EXPECT_TRUE(enabled(ids::kExport));
    ui.clearRecords();
    press(ids::kExport);  // the dialog is cancelled: nothing is written or told
    EXPECT_TRUE(ui.boxes().empty());
    ASSERT_EQ(ui.saveRequests().size(), 1u);
    const platform::SaveRequest& asked = ui.saveRequests()[0];
    EXPECT_EQ(asked.caption, "Export Results");
    EXPECT_EQ(asked.suggestedName, "results.xlsx");
    EXPECT_EQ(fs::path(asked.directory), dir);
    std::vector<std::string> extensions;
    for (const platform::FileKind& kind : asked.kinds)
        extensions.push_back(kind.extension);
    // The order counts, as vectors are compared: xlsx comes first, in step with the suggested name
    // results.xlsx.
    EXPECT_EQ(extensions, (std::vector<std::string>{"xlsx", "csv", "tex"}));

    // A workbook is a single file, so the box names the chosen path itself, without the list
    // endings that a CSV export adds.
    EXPECT_EQ(exportTo(dir / "r.xlsx"),
              std::vector<std::string>{"Export Results: Results exported to:\n" +
                                       (dir / "r.xlsx").string()});
    const nlohmann::json book = exports::readXlsx(dir / "r.xlsx");
    // An ASSERT, so that sheet 3 is there when its name is read.
    ASSERT_EQ(book["sheets"].size(), std::size(kLists));
    EXPECT_EQ(book["sheets"][3]["name"], "Measures");
    EXPECT_EQ(exportTo(dir / "r.tex").size(), 1u);
    // Compared with an empty text rather than tested for emptiness, so a failure prints the
    // problem found.
    EXPECT_EQ(exports::latexProblems(readFile(dir / "r.tex")), "");
    // A new Open returns to the start: nothing to export.
    press(ids::kOpen);
    EXPECT_FALSE(enabled(ids::kExport));
}

// Goes through the states in order: no data, data without results, results made stale by Convert,
// and results made anew. The first three are refused with a box, and the last one writes the file.
TEST_F(DesktopExportTest, WithoutResultsOfTheDataLoadedNothingIsExported) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(
        exportTo(dir / "r.xlsx"),
        std::vector<std::string>{"Select Data File: " + std::string(shell::kLoadBeforeExport)});
    EXPECT_EQ(ui.beeps(), 1);
    loadFirstExample();
    const std::string notYet = "Export Results: " + std::string(shell::kBeginBeforeExport);
    EXPECT_EQ(exportTo(dir / "r.xlsx"), std::vector<std::string>{notYet});
    press(ids::kBegin);
    // Convert changes the data the results came from.
    ui.scriptDialog(resources::MathTemplate().name, {user::clickStep(resources::math::kLog10),
                                                     user::clickStep(resources::math::kConvert)});
    // Convert runs both scripted steps, the choice of log10 and then the button. The results of
    // the Begin before it no longer fit the data, so the next export gets the same answer as one
    // before any Begin.
    press(ids::kConvert);
    EXPECT_EQ(exportTo(dir / "r.xlsx"), std::vector<std::string>{notYet});
    EXPECT_TRUE(ui.saveRequests().empty()) << "refused before the dialog";
    // This has to come before the export below, which writes to the same path.
    EXPECT_FALSE(fs::exists(dir / "r.xlsx"));
    press(ids::kBegin);
    EXPECT_EQ(exportTo(dir / "r.xlsx").size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "r.xlsx"));
}

// Two ways to fail with one kind of box: a directory that does not exist, and an ending, .txt,
// that is no kind of export.
TEST_F(DesktopExportTest, AFileThatCannotBeWrittenIsAWriteError) {
    ASSERT_NE(start(), nullptr);
    loadFirstExample();
    press(ids::kBegin);
    for (const fs::path& file : {dir / "missing" / "r.xlsx", dir / "r.txt"}) {
        // The steps of exportTo are repeated here because the caption, icon and text are checked
        // one by one on the box itself.
        ui.clearRecords();
        ui.pickSaveNext(file.string());
        main->command(ids::kExport);
        ASSERT_EQ(ui.boxes().size(), 1u) << file;
        EXPECT_EQ(ui.boxes()[0].caption, "Write Error");
        EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(ui.boxes()[0].text.rfind(file.string(), 0), 0u) << ui.boxes()[0].text;
        EXPECT_FALSE(fs::exists(file));
    }
}

}  // namespace
}  // namespace kavrel::testing
