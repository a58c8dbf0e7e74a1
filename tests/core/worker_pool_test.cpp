#include "core/worker_pool.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "core/thread_count.h"

namespace kavrel::core {
namespace {

// Each test sets the thread count it needs; the default comes back after it.
class WorkerPoolTest : public ::testing::Test {
  protected:
    void TearDown() override { setThreadCount(0); }
};

// A pass whose rows depend on their number only, as every row pass must: the rows that
// qualify with their values, in row order, and each row's count of visits.
struct PassResult {
    std::vector<std::pair<std::size_t, double>> found;
    std::vector<int> visits;
    bool operator==(const PassResult&) const = default;
};

PassResult runPass(std::size_t rows) {
    PassResult result;
    result.found = collectRowRanges<std::pair<std::size_t, double>>(
        rows, 8, [](std::size_t first, std::size_t last, auto& found) {
            for (std::size_t i = first; i < last; ++i)
                if (i % 3 == 0)
                    found.emplace_back(i, 1.0 / static_cast<double>(i + 1));
        });
    result.visits.assign(rows, 0);
    forRowRanges(rows, 8, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            result.visits[i] += 1;
    });
    return result;
}

TEST_F(WorkerPoolTest, ARowPassGivesTheSameResultOnAnyNumberOfThreads) {
    setThreadCount(1);
    const PassResult alone = runPass(5000);
    ASSERT_EQ(alone.found.size(), 1667u);
    ASSERT_EQ(alone.visits, std::vector<int>(5000, 1));
    for (std::size_t threads : {2u, 3u, 8u, 64u}) {
        setThreadCount(threads);
        EXPECT_EQ(threadsForRows(5000, 8), threads);
        EXPECT_EQ(runPass(5000), alone) << threads << " threads";
    }
}

// The threads that ran each part of a pass of `parts` parts, each part long enough for
// every free thread to join in.
std::vector<std::thread::id> threadsOfParts(std::size_t parts) {
    std::vector<std::thread::id> ran(parts);
    runParts(parts, [&](std::size_t part) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ran[part] = std::this_thread::get_id();
    });
    return ran;
}

TEST_F(WorkerPoolTest, EveryPartRunsOnAtMostTheSetNumberOfThreads) {
    // The pool grows to 7 threads first; fewer must then be used, not all it has.
    setThreadCount(8);
    threadsOfParts(64);
    for (std::size_t threads : {1u, 2u, 3u, 8u}) {
        setThreadCount(threads);
        const std::vector<std::thread::id> ran = threadsOfParts(40);
        const std::set<std::thread::id> distinct(ran.begin(), ran.end());
        EXPECT_EQ(distinct.count(std::thread::id()), 0u) << "a part did not run";
        EXPECT_LE(distinct.size(), threads);
        if (threads == 1) {
            EXPECT_EQ(distinct, std::set{std::this_thread::get_id()});
        }
    }
}

TEST_F(WorkerPoolTest, TheFirstFailureOfAPartReachesTheCallerOnceAllHaveRun) {
    for (std::size_t threads : {1u, 4u}) {
        setThreadCount(threads);
        std::atomic<std::size_t> ran{0};
        EXPECT_THROW(runParts(32,
                              [&](std::size_t part) {
                                  ran += 1;
                                  if (part % 5 == 1)
                                      throw std::bad_alloc();
                              }),
                     std::bad_alloc);
        EXPECT_EQ(ran.load(), 32u) << threads << " threads";
    }
}

// Exit codes of the child processes below, each naming what went wrong.
enum Child { kFine = 0, kWrong = 1, kNotSet = 2, kThreadsStarted = 3 };

// The CPUs of the process's mask, in order.
std::vector<int> cpusOfMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

// Binds the process to at most two of its CPUs, as taskset -c 0,1 does, and checks the
// default count before anything has asked for it. Run in a process of its own, where
// no pass has asked for the count yet.
int boundToTwoCpus() {
    std::vector<int> cpus = cpusOfMask();
    if (cpus.empty())
        return kNotSet;
    cpus.resize(std::min<std::size_t>(cpus.size(), 2));
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        return kNotSet;
    const std::size_t bound = cpus.size();
    const bool counted =
        affinityCpuCount() == bound && threadCount() == bound && threadsForRows(100000, 8) == bound;
    const std::set<std::thread::id> used = [] {
        const std::vector<std::thread::id> ran = threadsOfParts(16);
        return std::set<std::thread::id>(ran.begin(), ran.end());
    }();
    return counted && used.size() <= bound ? kFine : kWrong;
}

TEST_F(WorkerPoolTest, TheDefaultIsTheNumberOfCpusInTheAffinityMask) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(boundToTwoCpus()), ::testing::ExitedWithCode(kFine), "");
    EXPECT_EQ(affinityCpuCount(), cpusOfMask().size());
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// (The sanitizers' shadow memory cannot live under a limit of the address space.)

// The address space limited to what the process uses and a little more: no thread's
// stack fits, while the parts' small allocations still do.
int refusedThreads() {
    std::ifstream status("/proc/self/status");
    long sizeKb = -1;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            sizeKb = std::stol(line.substr(7));
    if (sizeKb < 0)
        return kNotSet;
    const rlimit limit{static_cast<rlim_t>(sizeKb + 1024) * 1024,
                       static_cast<rlim_t>(sizeKb + 1024) * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return kNotSet;
    try {
        std::thread([] {}).join();
        return kThreadsStarted;
    } catch (const std::system_error&) {
    }
    setThreadCount(8);
    std::vector<int> ran(32, 0);
    try {
        runParts(ran.size(), [&](std::size_t part) { ran[part] += 1; });
    } catch (...) {
        return kWrong;
    }
    return ran == std::vector<int>(32, 1) ? kFine : kWrong;
}

TEST_F(WorkerPoolTest, PartsRunOnTheCallerWhenTheSystemGivesNoThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(refusedThreads()), ::testing::ExitedWithCode(kFine), "");
}
#endif

}  // namespace
}  // namespace kavrel::core
