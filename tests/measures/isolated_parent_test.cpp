// A solve's child process dies with its parent, however the parent is ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "measures/isolated.h"
#include "tests/support/test_files.h"

namespace kavrel::measures {
namespace {

using namespace std::chrono_literals;

// The first number in `path`, once something has written it whole (a line), else 0.
pid_t pidWritten(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || in.eof())
        return 0;
    return static_cast<pid_t>(std::stol(line));
}

// Waits at most `within` for `pid` (a child of this process) to end; true when it did.
bool endsWithin(pid_t pid, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

TEST(IsolatedParent, TheChildDiesWithItsParent) {
    // Orphans come to this process, so that it can wait for the solve's child.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::filesystem::path dir = testing::freshTestDirectory();
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::string path = (dir / ("child" + std::to_string(signal))).string();
        const pid_t parent = ::fork();
        ASSERT_GE(parent, 0);
        if (parent == 0) {
            // The parent of the solve: its child names itself, then works on for long.
            runIsolated(
                [&path] {
                    if (std::FILE* out = std::fopen(path.c_str(), "w")) {
                        std::fprintf(out, "%d\n", static_cast<int>(::getpid()));
                        std::fclose(out);
                    }
                    ::sleep(30);
                    return std::vector<char>{};
                },
                0);
            ::_exit(0);
        }
        pid_t child = 0;
        for (int k = 0; k < 500 && child == 0; ++k) {
            std::this_thread::sleep_for(10ms);
            child = pidWritten(path);
        }
        ASSERT_NE(child, 0) << "the solve's child never started";
        ASSERT_EQ(::kill(parent, signal), 0);
        ASSERT_TRUE(endsWithin(parent, 5s));
        const bool gone = endsWithin(child, 1s);
        if (!gone) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        EXPECT_TRUE(gone) << "the solve's child outlived its parent";
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace kavrel::measures
