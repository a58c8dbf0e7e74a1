#include "core/side_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "core/text_file.h"
#include "tests/support/test_files.h"

namespace kavrel::core {
namespace {

namespace fs = std::filesystem;

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// A child process that sleeps until it is ended; killed and reaped by the destructor.
class LiveProcess {
  public:
    LiveProcess() : pid_(fork()) {
        if (pid_ == 0) {
            for (;;)
                pause();
        }
    }
    ~LiveProcess() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_;
};

// The number of a process that has ended and been reaped.
pid_t deadPid() {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(SideFileNames, OnlyTheProgramsOwnPatternNamesAnOwner) {
    const struct {
        const char* name;
        std::optional<pid_t> owner;
    } cases[] = {
        {".results.txt.kavrel-tmp-4242-0123456789abcdef", 4242},
        {".a.kavrel-tmp-1-ffffffffffffffff", 1},
        {"results.txt.kavrel-tmp-4242-0123456789abcdef", std::nullopt},   // no leading dot
        {".results.txt.kavrel-tmp-4242-0123456789abcde", std::nullopt},   // 15 digits
        {".results.txt.kavrel-tmp-4242-0123456789ABCDEF", std::nullopt},  // not ours
        {".results.txt.kavrel-tmp--0123456789abcdef", std::nullopt},
        {".results.txt.kavrel-tmp-42x2-0123456789abcdef", std::nullopt},
        {".results.txt.kavrel-tmp-0-0123456789abcdef", std::nullopt},
        {".results.txt.XXXXXX", std::nullopt},
        {"results.txt", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sideFileOwner(c.name), c.owner) << c.name;
}

TEST(SideFileNames, ASideFileIsNamedAfterItsTargetAndThisProgram) {
    const fs::path dir = testing::freshTestDirectory();
    for (const std::string& name : {std::string("out.txt"), std::string(250, 'n')}) {
        SideFile side(dir / name);
        ASSERT_TRUE(side.isOpen()) << name.size();
        const std::string made = side.path().filename().string();
        EXPECT_EQ(sideFileOwner(made), getpid());
        EXPECT_LE(made.size(), 255u);
        EXPECT_EQ(made.rfind("." + name.substr(0, 20), 0), 0u);
    }
    // Neither was moved over its target: both are gone.
    EXPECT_EQ(filesIn(dir), std::set<std::string>{});
}

// What replaces a regular file has that file's permissions (the XLSX export and every text
// file are written so); what replaces a link has a new file's, never its target's.
TEST(SideFileModes, TheFileReplacedKeepsItsModeALinkDoesNotLendItsTargets) {
    const fs::path dir = testing::freshTestDirectory();
    const mode_t before = umask(022);
    auto modeAfterReplacing = [](const fs::path& target) {
        SideFile side(target);
        EXPECT_TRUE(side.isOpen() && side.moveOverTarget()) << target;
        struct stat status {};
        EXPECT_EQ(lstat(target.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        return status.st_mode & 07777;
    };
    EXPECT_EQ(modeAfterReplacing(dir / "new.xlsx"), 0644u);
    ASSERT_EQ(chmod((dir / "new.xlsx").c_str(), 0600), 0);
    EXPECT_EQ(modeAfterReplacing(dir / "new.xlsx"), 0600u);
    const fs::path elsewhere = testing::writeFile(dir, "target", "t");
    ASSERT_EQ(chmod(elsewhere.c_str(), 0751), 0);
    fs::create_symlink(elsewhere, dir / "link.xlsx");
    EXPECT_EQ(modeAfterReplacing(dir / "link.xlsx"), 0644u);
    umask(before);
}

TEST(SideFileLeftovers, TheNextSaveRemovesOnlyTheFilesOfProgramsThatAreGone) {
    const fs::path dir = testing::freshTestDirectory();
    LiveProcess live;
    const pid_t dead = deadPid();
    const auto name = [](pid_t pid, char digit) {
        return ".results.txt.kavrel-tmp-" + std::to_string(pid) + "-" + std::string(16, digit);
    };
    struct Case {
        std::string name;
        bool locked;  // by a save in progress
        bool old;     // beyond kStaleAfter
        bool removed;
    };
    const Case cases[] = {
        {name(dead, '1'), false, false, true},
        {name(live.pid(), '2'), false, false, false},
        {name(dead, '3'), true, false, false},
        {name(live.pid(), '4'), false, true, true},  // its number went to another program
        {name(live.pid(), '5'), true, true, false},
        {name(getpid(), '6'), false, false, false},
        {"results.txt." + std::to_string(dead), false, true, false},
        {".results.txt.kavrel-tmp-" + std::to_string(dead) + "-xyz", false, true, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        testing::writeFile(dir, c.name, "partial");
        if (c.old) {
            const auto then =
                fs::file_time_type::clock::now() - kStaleAfter - std::chrono::hours(1);
            fs::last_write_time(dir / c.name, then);
        }
        if (c.locked) {
            const int fd = open((dir / c.name).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
    }
    ASSERT_TRUE(replaceTextFile(dir / "other.txt", "x"));
    std::set<std::string> expected{"other.txt"};
    for (const Case& c : cases)
        if (!c.removed)
            expected.insert(c.name);
    EXPECT_EQ(filesIn(dir), expected);
    for (int fd : locks)
        close(fd);
}

TEST(SideFileLeftovers, TwoSavesAtOnceNeverRemoveTheOthersFile) {
    // Saves of the same name from many threads: each side file is locked while written.
    const fs::path dir = testing::freshTestDirectory();
    std::vector<std::thread> savers;
    std::atomic<int> failed{0};
    for (int t = 0; t < 8; ++t)
        savers.emplace_back([&, t] {
            for (int k = 0; k < 20; ++k)
                if (!replaceTextFile(dir / "out.txt", std::string(4000 + t, 'a' + t)))
                    failed += 1;
        });
    for (std::thread& saver : savers)
        saver.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"out.txt"});
}

// A child that saves a large file and stops in the middle of it, until `signal` ends it.
// The side file is gone after it, and the target was never made.
void endSaveWith(int signal) {
    const fs::path dir = testing::freshTestDirectory();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        replaceTextFile(dir / "results.txt", [&](const TextPieces& emit) {
            const std::string line(999, 'x');
            for (int k = 0; k < 4000; ++k)
                emit(line + "\n");
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                _exit(3);
            for (;;)
                pause();
        });
        _exit(2);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The side file exists while the save is under way.
    EXPECT_EQ(filesIn(dir).size(), 1u);
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(filesIn(dir), std::set<std::string>{});
}

TEST(SideFileSignals, AnEndingSignalRemovesTheSideFileAndEndsTheProgramAsItWould) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        endSaveWith(signal);
    }
}

volatile sig_atomic_t handedOn = 0;

// Saves with a SIGINT handler of the program's own installed first, and raises SIGINT
// in the middle; 0 when the handler got the signal and the save went through whole.
int saveWithAHandlerOfItsOwn(const fs::path& dir) {
    struct sigaction own {};
    own.sa_handler = [](int) { handedOn = 1; };
    sigemptyset(&own.sa_mask);
    sigaction(SIGINT, &own, nullptr);
    const bool saved = replaceTextFile(dir / "out.txt", [](const TextPieces& emit) {
        emit("before\n");
        raise(SIGINT);
        emit("after\n");
    });
    const bool whole = testing::readFile(dir / "out.txt") == "before\r\nafter\r\n" &&
                       filesIn(dir) == std::set<std::string>{"out.txt"};
    return saved && handedOn && whole ? 0 : 1;
}

TEST(SideFileSignals, ASignalWithAHandlerOfItsOwnGoesToItAndTheSaveGoesOn) {
    // An embedding program (an interpreter, say) that turns SIGINT into an exception of
    // its own: the save in progress must not lose its file. In a process of its own, so
    // that its handler is there before the first save's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(saveWithAHandlerOfItsOwn(testing::freshTestDirectory())),
                ::testing::ExitedWithCode(0), "");
}

TEST(SideFileStreams, AClosedStandardOutputNeverBecomesTheFile) {
    // In a child: with standard output closed, the side file would get its number, and
    // what the program prints during the save would land in the results.
    const fs::path dir = testing::freshTestDirectory();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(STDOUT_FILENO);
        const bool saved = replaceTextFile(dir / "out.txt", [](const TextPieces& emit) {
            emit("results\n");
            const bool stray = write(STDOUT_FILENO, "stray", 5) == 5;
            emit(stray ? "" : "standard output is closed\n");
        });
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testing::readFile(dir / "out.txt"), "results\r\n");
}

}  // namespace
}  // namespace kavrel::core
