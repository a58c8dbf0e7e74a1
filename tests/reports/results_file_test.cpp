#include "reports/results_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "reports/result_panel.h"
#include "tests/reports/panel_run.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::reports {
namespace {

namespace fs = std::filesystem;
using platform::Icon;
using testing::PanelRun;

constexpr int kSave = 1045;

// An entry list's text as blocks of one line each.
core::EntryList asBlocks(const std::string& text) {
    core::EntryList list;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        std::string line = text.substr(at, end - at);
        const bool plain = line.size() > 1 && line.back() == '\n';
        list.append({std::make_shared<const std::string>(std::move(line)), plain});
        at = end;
    }
    return list;
}

class ResultsFileTest : public testing::HeadlessTest {
  protected:
    std::string golden(const std::string& name) {
        return readFile(fs::path(KAVREL_REPORTS_GOLDEN_DIR) / name);
    }
    fs::path results() const { return dir / "results.txt"; }
    std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // The failure box as it must read for the program directory `used`.
    static std::string errorText(const fs::path& used) {
        return (used / "results.txt").string() +
               " cannot be opened for saving.  Please check path to ensure the \"" +
               used.filename().string() + "\" directory exists. Or there may be a disk error.";
    }
};

struct GoldenCase {
    const char* file;
    PanelRun (*run)();
};

// The exact bytes of the file for each kind of run; the confirmation is shown once the
// file on disk is already complete.
TEST_F(ResultsFileTest, WritesTheGoldenFiles) {
    const std::vector<GoldenCase> cases = {
        {"warp_and_garp.txt", testing::warpAndGarpRun},
        {"garp_only.txt", testing::garpOnlyRun},
        {"no_violations.txt", testing::noViolationsRun},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        ui.clearRecords();
        testing::beginRun(*main, c.run());
        std::string onDiskWhenConfirmed;
        ui.onBox([&](const platform::headless::ShownBox&) {
            onDiskWhenConfirmed = readFile(results());
        });

        SaveData(*main);
        ui.onBox(nullptr);

        const std::string expected = golden(c.file);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(readFile(results()), expected);
        EXPECT_EQ(onDiskWhenConfirmed, expected);
        ASSERT_EQ(ui.boxes().size(), 1u);
        const auto& box = ui.boxes()[0];
        EXPECT_EQ(box.caption, "Results Saved");
        EXPECT_EQ(box.text, "All results written to file " + results().string() + ".");
        EXPECT_EQ(box.icon, Icon::Information);
        EXPECT_EQ(box.beepsBefore, 0);
        EXPECT_EQ(box.ownerName, "Kavrel");
        EXPECT_FALSE(main->item(kSave).enabled());
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"results.txt"});
    }
}

TEST_F(ResultsFileTest, ReplacesTheFormerFileAndNeverExtendsIt) {
    writeFile("results.txt", std::string(20000, 'x') + "\r\n");
    testing::beginRun(*main, testing::warpAndGarpRun());
    SaveData(*main);
    EXPECT_EQ(readFile(results()), golden("warp_and_garp.txt"));

    testing::beginRun(*main, testing::noViolationsRun());
    SaveData(*main);
    EXPECT_EQ(readFile(results()), golden("no_violations.txt"));
}

// Saving reads the entry lists without using them up, and Undo restores the panel only:
// the second file is the first one again, every entry included.
TEST_F(ResultsFileTest, SaveClearUndoSaveGivesIdenticalFiles) {
    testing::beginRun(*main, testing::warpAndGarpRun());
    SaveData(*main);
    const std::string first = readFile(results());
    ClearTerms(*main);
    UndoTerms(*main);
    ASSERT_TRUE(main->item(kSave).enabled());
    SaveData(*main);
    EXPECT_EQ(readFile(results()), first);
    EXPECT_EQ(first, golden("warp_and_garp.txt"));
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// After Clear the summary copies the emptied fields into five buffers; a save before the
// next Begin shows those values empty, while the entries and diagonal counts remain.
TEST_F(ResultsFileTest, EmptiedBuffersAfterClearLeaveBlanksInTheFile) {
    testing::beginRun(*main, testing::warpAndGarpRun());
    ClearTerms(*main);
    core::AnalysisState& s = core::state();
    s.sigma1Buff = main->item(1028).text();
    s.sigma5Buff = main->item(1029).text();
    s.TsurVarBuff = main->item(1003).text();
    s.GarpNum = main->item(1030).text();
    s.WarpNum = main->item(1020).text();

    SaveData(*main);

    std::string expected = golden("warp_and_garp.txt");
    auto replace = [&](const std::string& from, const std::string& to) {
        std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("\r\n2 Violations\r\n", "\r\n Violations\r\n");
    replace("\r\n4 Violations\r\n", "\r\n Violations\r\n");
    replace("Sigma Value: 0.0094 at", "Sigma Value:  at");
    replace("Sigma Value: 0.01316 at", "Sigma Value:  at");
    replace("Compare with: 0.12345 \r\n", "Compare with:  \r\n");
    EXPECT_EQ(readFile(results()), expected);
}

// The text itself: "\n" line ends, entry lists read as their non-empty pieces, the WARP
// pairs only when both lists hold entries, and the iteration count of any size.
TEST_F(ResultsFileTest, ResultsTextReadsTheBuffers) {
    struct Case {
        const char* name;
        std::string ij, ji, garp;
        long long iter;
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        {"stray line feeds",
         "\na\n\nb\n",
         "c\n\n",
         "\n\ng\n",
         2,
         {"0 Violations\n\tViolating Pairs (i, j)\na\nb\n\n\tViolating Pairs (j, i)\nc\n\n"
          "\tNumber Above Diagonal",
          "0 Violations\ng\n\n\n\t\tTsur Test Results"},
         {"\r", "\n\n\n\n"}},
        {"(j, i) list of line feeds only",
         "a\n",
         "\n\n",
         "",
         0,
         {"0 Violations\n\tNumber Above Diagonal", "0 Violations\n\n\n\t\tTsur"},
         {"Violating Pairs", "a\n"}},
        {"(i, j) list empty",
         "",
         "c\n",
         "g\n",
         0,
         {"0 Violations\n\tNumber Above Diagonal"},
         {"Violating Pairs", "c\n"}},
        {"an empty piece deep in a long list",
         "entry-one\nentry-two\nentry-three\n\nentry-four\n\n\n",
         "c\n",
         "g\n",
         0,
         {"\nentry-one\nentry-two\nentry-three\nentry-four\n\n\tViolating Pairs (j, i)"},
         {"entry-three\n\n"}},
        {"a count beyond 16 bits",
         "",
         "",
         "",
         5000000000LL,
         {"\n5000000000 Iteration(s) to satisfy GARPe"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::AnalysisState& s = core::state();
        s = core::AnalysisState{};
        s.WarpNum = s.GarpNum = "0";
        s.WarpVioIJBuff = c.ij;
        s.WarpVioJIBuff = c.ji;
        s.GarpVioBuff = c.garp;
        s.iter = c.iter;
        const std::string text = resultsText();
        const std::string ending = "\n" + std::to_string(c.iter) + " Iteration(s) to satisfy GARPe";
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
        for (const std::string& part : c.present)
            EXPECT_NE(text.find(part), text.npos) << part;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), text.npos) << part;
        // The same lists kept as blocks of a line each (plain where the line is an entry)
        // write the same file.
        s.WarpVioIJBuff = asBlocks(c.ij);
        s.WarpVioJIBuff = asBlocks(c.ji);
        s.GarpVioBuff = asBlocks(c.garp);
        EXPECT_EQ(resultsText(), text);
    }
}

// The buffers grow, so a run with many violations has every entry in the file.
TEST_F(ResultsFileTest, ListsEveryEntryOfLongLists) {
    PanelRun run = testing::longRun(600);
    testing::beginRun(*main, run);
    SaveData(*main);
    std::string expected;
    for (const std::string& e : run.warpIJ)
        expected += e + "\r\n";
    expected += "\r\n\tViolating Pairs (j, i)\r\n";
    for (const std::string& e : run.warpJI)
        expected += e + "\r\n";
    EXPECT_NE(readFile(results()).find(expected), std::string::npos);
    expected = "4 Violations\r\n";
    for (const std::string& e : run.garp)
        expected += e + "\r\n";
    expected += "\r\n\r\n\t\tTsur Test Results";
    EXPECT_NE(readFile(results()).find(expected), std::string::npos);
}

// Lowers the process's file size limit for as long as it lives, so that writes past
// `bytes` fail (with the signal that would end the process ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

enum class Cause { MissingDirectory, TargetIsADirectory, WriteFails };

class FailedSaveTest : public ResultsFileTest {
  protected:
    // Prepares the program directory so that the save fails for `cause`; returns the
    // directory the program will use.
    fs::path prepare(Cause cause) {
        fs::remove_all(results());
        switch (cause) {
            case Cause::MissingDirectory:
                return dir / "missing";
            case Cause::TargetIsADirectory:
                fs::create_directory(results());
                writeFile("results.txt/kept.txt", "kept");
                return dir;
            case Cause::WriteFails:
                writeFile("results.txt", "former results");
                return dir;
        }
        return dir;
    }
    void expectFormerStateKept(Cause cause) {
        // Nothing is left behind: no temporary file, no new results file.
        std::vector<std::string> expectedFiles;
        if (cause != Cause::MissingDirectory)
            expectedFiles = {"results.txt"};
        EXPECT_EQ(filesIn(dir), expectedFiles);
        if (cause == Cause::WriteFails) {
            EXPECT_EQ(readFile(results()), "former results");
        }
        if (cause == Cause::TargetIsADirectory) {
            EXPECT_EQ(filesIn(results()), std::vector<std::string>{"kept.txt"});
        }
    }
};

// Whatever stops the save, the user hears one beep and reads the error box naming the
// directory actually used; the former file, the folder and the Save button are as they
// were, and no confirmation is shown.
TEST_F(FailedSaveTest, ReportsTheFailureAndChangesNothing) {
    struct Case {
        const char* name;
        Cause cause;
        bool saveEnabled;
    };
    const std::vector<Case> cases = {
        {"missing directory, Save enabled", Cause::MissingDirectory, true},
        {"missing directory, Save disabled", Cause::MissingDirectory, false},
        {"results.txt is a directory", Cause::TargetIsADirectory, true},
        {"a write fails", Cause::WriteFails, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clearRecords();
        const fs::path used = prepare(c.cause);
        core::setProgramDirectory(used);
        testing::beginRun(*main, testing::warpAndGarpRun());
        main->item(kSave).setEnabled(c.saveEnabled);
        {
            FileSizeLimit limit(c.cause == Cause::WriteFails ? 64 : RLIM_INFINITY);
            SaveData(*main);
        }
        core::setProgramDirectory(dir);

        ASSERT_EQ(ui.boxes().size(), 1u);
        const auto& box = ui.boxes()[0];
        EXPECT_EQ(box.caption, "File creation error");
        EXPECT_EQ(box.text, errorText(used));
        EXPECT_EQ(box.icon, Icon::Exclamation);
        EXPECT_EQ(box.beepsBefore, 1);
        EXPECT_EQ(box.ownerName, "Kavrel");
        EXPECT_EQ(ui.beeps(), 1);
        EXPECT_EQ(main->item(kSave).enabled(), c.saveEnabled);
        EXPECT_FALSE(fs::exists(dir / "missing"));
        expectFormerStateKept(c.cause);
    }
}

}  // namespace
}  // namespace kavrel::reports
