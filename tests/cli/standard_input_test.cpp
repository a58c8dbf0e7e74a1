// kavrel-batch reading its data from standard input: the copy it keeps in the temporary
// directory, for an empty input and for a run that a signal ends; and the name the data go
// by in what the run writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

struct BatchRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// kavrel-batch with `arguments`, standard input from `input` (a file or a pipe's read
// end), its temporary files in `temporary`, the signals `ignored` ignored from its start
// (as nohup leaves SIGHUP); `whileRunning` is called with its process id once it runs.
template <typename WhileRunning>
BatchRun runBatch(const fs::path& dir, std::vector<std::string> arguments, int input,
                  const fs::path& temporary, WhileRunning whileRunning,
                  const std::vector<int>& ignored = {}) {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const pid_t child = fork();
    if (child == 0) {
        for (int signal : ignored)
            std::signal(signal, SIG_IGN);
        dup2(input, STDIN_FILENO);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        setenv("TMPDIR", temporary.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(KAVREL_BATCH)};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(KAVREL_BATCH, argv.data());
        _exit(127);
    }
    whileRunning(child);
    int raw = 0;
    waitpid(child, &raw, 0);
    BatchRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    run.out = kavrel::testing::readFile(out);
    run.err = kavrel::testing::readFile(err);
    return run;
}

class StandardInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = kavrel::testing::freshTestDirectory();
        fs::create_directories(dir / "run");
        fs::create_directories(dir / "tmp");
    }
    std::vector<std::string> arguments(const std::string& data) {
        return {"--skip", "1", "--rows", "12", "--goods", "3", "--out", (dir / "run").string(),
                data};
    }
    fs::path dir;
};

TEST_F(StandardInputTest, AnEmptyInputReadsAsAnEmptyFile) {
    const fs::path empty = kavrel::testing::writeFile(dir, "empty.txt", "");
    const int none = open(empty.c_str(), O_RDONLY);
    const BatchRun fromFile =
        runBatch(dir, arguments(empty.string()), none, dir / "tmp", [](pid_t) {});
    const std::string results = kavrel::testing::readFile(dir / "run" / "results.txt");
    fs::remove(dir / "run" / "results.txt");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[1]);
    const BatchRun fromPipe = runBatch(dir, arguments("-"), ends[0], dir / "tmp", [](pid_t) {});
    close(ends[0]);
    close(none);
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromPipe.status, fromFile.status) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, fromFile.out);
    EXPECT_EQ(kavrel::testing::readFile(dir / "run" / "results.txt"), results);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// Data read from standard input are called so in what the run writes (a picture's title,
// the LaTeX tables' header), never by the name of their temporary copy.
TEST_F(StandardInputTest, TheDataAreCalledStandardInputNotByTheirCopysName) {
    const fs::path data = fs::path(KAVREL_EXAMPLES) / "method1.txt";
    const int input = open(data.c_str(), O_RDONLY);
    std::vector<std::string> asked = arguments("-");
    asked.insert(asked.end() - 1, {"--export", (dir / "run" / "r.tex").string(), "--plot",
                                   "graph=" + (dir / "run" / "g.svg").string()});
    const BatchRun run = runBatch(dir, asked, input, dir / "tmp", [](pid_t) {});
    close(input);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string tex = kavrel::testing::readFile(dir / "run" / "r.tex");
    const std::string svg = kavrel::testing::readFile(dir / "run" / "g.svg");
    EXPECT_EQ(tex.rfind("% The results of Kavrel for standard input.", 0), 0u) << tex.substr(0, 80);
    EXPECT_NE(svg.find("<title>Revealed preferences: standard input"), std::string::npos);
    for (const std::string* text : {&tex, &svg, &run.out, &run.err})
        EXPECT_EQ(text->find("kavrel-stdin"), std::string::npos);
}

TEST_F(StandardInputTest, ASignalThatEndsTheRunTakesTheCopyWithIt) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // The writing end stays open: the run waits for the rest of its data.
        const BatchRun run = runBatch(dir, arguments("-"), ends[0], dir / "tmp", [&](pid_t child) {
            ASSERT_EQ(write(ends[1], "label p q\n", 10), 10);
            for (int wait = 0; wait < 500 && fs::is_empty(dir / "tmp"); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(fs::is_empty(dir / "tmp"));
            // The copy is registered for removal the moment after it is made.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(child, signal);
        });
        close(ends[0]);
        close(ends[1]);
        EXPECT_EQ(run.status, 128 + signal);
        EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

// A run started with SIGHUP ignored (under nohup) keeps it ignored: a hang-up in the
// middle of reading standard input changes nothing, the run ends as it would have, and
// its copy goes as after any run.
TEST_F(StandardInputTest, AnIgnoredHangUpStaysIgnored) {
    const std::string data = kavrel::testing::readFile(fs::path(KAVREL_EXAMPLES) / "method1.txt");
    const fs::path file = kavrel::testing::writeFile(dir, "data.txt", data);
    const int whole = open(file.c_str(), O_RDONLY);
    const BatchRun fromFile =
        runBatch(dir, arguments(file.string()), whole, dir / "tmp", [](pid_t) {});
    close(whole);
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const std::string results = kavrel::testing::readFile(dir / "run" / "results.txt");
    fs::remove(dir / "run" / "results.txt");

    // The writing end must not reach the run, or its input would never end.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const std::size_t half = data.size() / 2;
    const BatchRun hungUp = runBatch(
        dir, arguments("-"), ends[0], dir / "tmp",
        [&](pid_t child) {
            ASSERT_EQ(write(ends[1], data.data(), half), static_cast<ssize_t>(half));
            for (int wait = 0; wait < 500 && fs::is_empty(dir / "tmp"); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(fs::is_empty(dir / "tmp"));
            // The copy is registered for removal the moment after it is made.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(child, SIGHUP);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::size_t rest = data.size() - half;
            EXPECT_EQ(write(ends[1], data.data() + half, rest), static_cast<ssize_t>(rest));
            close(ends[1]);
        },
        {SIGHUP});
    close(ends[0]);
    EXPECT_EQ(hungUp.status, 0) << hungUp.err;
    EXPECT_EQ(hungUp.out, fromFile.out);
    EXPECT_EQ(hungUp.err, fromFile.err);
    EXPECT_EQ(kavrel::testing::readFile(dir / "run" / "results.txt"), results);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// A run killed outright leaves its copy; the next run that reads standard input removes
// it, and never the copy of a run still going.
TEST_F(StandardInputTest, TheNextRunRemovesTheCopyOfARunKilledOutright) {
    auto entries = [this] {
        std::vector<fs::path> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir / "tmp"))
            names.push_back(entry.path().filename());
        return names;
    };
    // Waits (at most 5 s) until the run's own copy is the one file of the directory.
    auto waitForOneCopyBut = [&](const std::vector<fs::path>& others) {
        for (int wait = 0; wait < 500; ++wait) {
            const std::vector<fs::path> now = entries();
            if (now.size() == 1 && now != others)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    // A run waits for the rest of its data on a pipe whose writing end stays open, till
    // it is killed.
    auto killedMidRun = [&](const std::vector<fs::path>& others, auto beforeKill) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        const BatchRun run = runBatch(dir, arguments("-"), ends[0], dir / "tmp", [&](pid_t child) {
            EXPECT_EQ(write(ends[1], "label p q\n", 10), 10);
            EXPECT_TRUE(waitForOneCopyBut(others)) << entries().size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            beforeKill();
            kill(child, SIGKILL);
        });
        close(ends[0]);
        close(ends[1]);
        EXPECT_EQ(run.status, 128 + SIGKILL);
    };
    killedMidRun({}, [] {});
    const std::vector<fs::path> left = entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].string().rfind("kavrel-stdin-", 0), 0u) << left[0];
    // The second run's copy takes the place of the first's; a third run, done while the
    // second goes on, leaves the second's alone.
    killedMidRun(left, [&] {
        const std::vector<fs::path> now = entries();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_NE(now[0], left[0]);
        const fs::path empty = kavrel::testing::writeFile(dir, "empty.txt", "");
        const int none = open(empty.c_str(), O_RDONLY);
        fs::create_directories(dir / "third");
        const BatchRun third =
            runBatch(dir / "third", arguments("-"), none, dir / "tmp", [](pid_t) {});
        close(none);
        EXPECT_EQ(third.status, 0) << third.err;
        EXPECT_EQ(entries(), now);
    });
    // A file of another name is no copy of the program's, and stays.
    kavrel::testing::writeFile(dir / "tmp", "kavrel-stdin-notes.txt", "mine");
    const fs::path empty = dir / "empty.txt";
    const int none = open(empty.c_str(), O_RDONLY);
    const BatchRun last = runBatch(dir, arguments("-"), none, dir / "tmp", [](pid_t) {});
    close(none);
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(entries(), std::vector<fs::path>{"kavrel-stdin-notes.txt"});
}

}  // namespace
