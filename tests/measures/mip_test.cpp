// The solver wrapper: what it reports of programs stopped by the node limit, proven
// infeasible or cut off by the clock; the same result for the same program and limit, in
// this process or a child, one at a time or many at once on many threads; no text of the
// solver's on the program's standard output or error; and every Ctrl-C heard by the
// program, whatever the solver is doing.
#include "measures/mip.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>

namespace kavrel::measures {
namespace {

// A multi-dimensional knapsack of `items` binary columns and `limits` rows with weights
// and values from the seed: hard enough for the solver to branch many times.
Mip knapsack(int items, int limits, std::uint32_t seed) {
    std::mt19937 random(seed);
    Mip mip;
    std::vector<int> columns;
    for (int c = 0; c < items; ++c)
        columns.push_back(mip.column(0, 1, static_cast<double>(20 + random() % 80), true));
    for (int r = 0; r < limits; ++r) {
        std::vector<double> weights;
        double total = 0;
        for (int c = 0; c < items; ++c) {
            weights.push_back(static_cast<double>(5 + random() % 60));
            total += weights.back();
        }
        mip.row(columns, weights, '<', std::floor(total / 2));
    }
    return mip;
}

bool sameResult(const Mip::Result& a, const Mip::Result& b) {
    return a.status == b.status && a.stopped == b.stopped && a.objective == b.objective &&
           a.bound == b.bound && a.values == b.values && a.nodes == b.nodes && a.error == b.error;
}

TEST(MipTest, StoppedByTheNodeLimitIsOptimalOnlyWithItsGapClosed) {
    const Mip mip = knapsack(40, 5, 1);
    int stopped = 0, optimal = 0;
    for (std::int64_t nodes : {1, 2, 5, 20, 100, 0}) {
        SCOPED_TRACE("nodes " + std::to_string(nodes));
        const Mip::Result r = mip.maximise({nodes, 0});
        ASSERT_TRUE(r.status == Mip::Status::Optimal || r.status == Mip::Status::Stopped)
            << r.error;
        if (nodes > 0) {
            EXPECT_LE(r.nodes, nodes + 1);
        }
        if (r.status == Mip::Status::Optimal) {
            ++optimal;
            EXPECT_EQ(r.stopped, Stopped::No);
            EXPECT_NEAR(r.bound, r.objective, 1e-6);
        } else {
            ++stopped;
            EXPECT_EQ(r.stopped, Stopped::Work);
            EXPECT_GT(r.bound, r.objective + 0.5);  // a gap of a whole value is left open
        }
        if (r.found()) {
            ASSERT_EQ(r.values.size(), 40u);
        }
    }
    EXPECT_GT(stopped, 0);  // the limits are small enough to stop it
    EXPECT_GT(optimal, 0);  // and without one it is solved
}

TEST(MipTest, InfeasibleAndLinearPrograms) {
    Mip infeasible;
    const int x = infeasible.column(0, 1, 1, true);
    infeasible.row({x}, {1}, '>', 2);
    EXPECT_EQ(infeasible.maximise({0, 0}).status, Mip::Status::Infeasible);
    EXPECT_FALSE(infeasible.maximise({0, 0}).found());

    // max x + y with x + 2y <= 4, 3x + y <= 6 on [0, 10]: x = 1.6, y = 1.2.
    Mip linear;
    const int a = linear.column(0, 10, 1, false), b = linear.column(0, 10, 1, false);
    linear.row({a, b}, {1, 2}, '<', 4);
    linear.row({a, b}, {3, 1}, '<', 6);
    const Mip::Result r = linear.maximise({0, 0});
    ASSERT_EQ(r.status, Mip::Status::Optimal) << r.error;
    EXPECT_NEAR(r.objective, 2.8, 1e-9);
    EXPECT_NEAR(r.values[0], 1.6, 1e-9);
    EXPECT_NEAR(r.values[1], 1.2, 1e-9);
}

// The same programs and limits: the same results, in this process or in a child, run
// after run, in either order, alone and eight at once, with a guard that never trips or
// none. Some programs are tiny and some are not, so that maximise takes either place by
// itself too.
TEST(MipTest, TheSameResultInEitherPlaceAloneAndOnManyThreads) {
    std::vector<Mip> programs;
    std::vector<std::int64_t> limits;
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        const bool large = seed % 4 == 3;  // over a thousand coefficients
        programs.push_back(large ? knapsack(300, 4, seed + 10)
                                 : knapsack(30 + static_cast<int>(seed % 4) * 5, 4, seed + 10));
        limits.push_back(large ? 10 + seed : seed % 3 == 0 ? 0 : 3 + seed * 5);
    }
    using Place = Mip::Place;
    const std::size_t count = programs.size();
    std::vector<Mip::Result> alone(count), backwards(count), child(count), chosen(count),
        together(count), childrenTogether(count);
    for (std::size_t p = 0; p < count; ++p) {
        alone[p] = programs[p].maximiseAt(Place::Here, {limits[p], 0});
        child[p] = programs[p].maximiseAt(Place::Child, {limits[p], 0});
    }
    for (std::size_t p = count; p-- > 0;)
        backwards[p] = programs[p].maximiseAt(Place::Here, {limits[p], 0});
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t p = t; p < count; p += 8) {
                together[p] = programs[p].maximiseAt(Place::Here, {limits[p], 0});
                childrenTogether[p] = programs[p].maximiseAt(Place::Child, {limits[p], 0});
                chosen[p] = programs[p].maximise({limits[p], 600});  // a guard that never trips
            }
        });
    for (std::thread& t : threads)
        t.join();
    int stopped = 0;
    for (std::size_t p = 0; p < count; ++p) {
        SCOPED_TRACE("program " + std::to_string(p));
        EXPECT_NE(alone[p].status, Mip::Status::Error) << alone[p].error;
        for (const auto* other : {&backwards, &child, &together, &childrenTogether, &chosen})
            EXPECT_TRUE(sameResult(alone[p], (*other)[p]));
        stopped += alone[p].status == Mip::Status::Stopped ? 1 : 0;
    }
    EXPECT_GT(stopped, 0);
}

// Reads what is written to one of the program's descriptors while `run` runs.
template <typename Run>
std::string capture(int fd, Run run) {
    std::fflush(nullptr);
    std::FILE* file = std::tmpfile();
    if (!file)
        return "no temporary file";
    const int saved = ::dup(fd);
    ::dup2(::fileno(file), fd);
    run();
    std::fflush(nullptr);
    ::dup2(saved, fd);
    ::close(saved);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(MipTest, TheSolverPrintsNothing) {
    const Mip hard = knapsack(40, 5, 3);
    Mip infeasible;
    infeasible.row({infeasible.column(0, 1, 1, true)}, {1}, '>', 2);
    auto solve = [&] {
        for (Mip::Place place : {Mip::Place::Child, Mip::Place::Here}) {
            hard.maximiseAt(place, {50, 0});
            hard.maximiseAt(place, {0, 0});
            infeasible.maximiseAt(place, {0, 0});
        }
    };
    EXPECT_EQ(capture(STDOUT_FILENO, solve), "");
    EXPECT_EQ(capture(STDERR_FILENO, solve), "");
}

// A program that takes far longer than its guard is cut off by it, and says so, in a
// child (ended from this side) or in this process (by the solver's own clock).
TEST(MipTest, TheClockGuardEndsASolve) {
    const Mip hard = knapsack(120, 12, 4);
    for (Mip::Place place : {Mip::Place::Child, Mip::Place::Here}) {
        const Mip::Result r = hard.maximiseAt(place, {0, 0.2});
        EXPECT_EQ(r.status, Mip::Status::Stopped);
        EXPECT_EQ(r.stopped, Stopped::Time);
        if (r.found()) {
            EXPECT_LE(r.objective, r.bound);
        }
    }
}

std::atomic<int> interruptsHeard{0};
void hearInterrupt(int) {
    interruptsHeard.fetch_add(1);
}

// SIGINT sent again and again while linear programs are solved in this process, one
// after another as a panel's small programs are: the program's own handler hears each
// one, and its action (handler and flags) is the same afterwards. The solver's linear
// programming code would otherwise take SIGINT for itself while it solves, and a
// Ctrl-C that came then was lost.
TEST(MipTest, EveryInterruptReachesTheProgramWhileTheSolverWorks) {
    std::mt19937 random(9);
    Mip lp;  // dense, so that solving it is mostly the solver's linear programming
    std::vector<int> columns;
    for (int c = 0; c < 150; ++c)
        columns.push_back(lp.column(0, 10, static_cast<double>(1 + random() % 50), false));
    for (int r = 0; r < 80; ++r) {
        std::vector<double> weights;
        for (int c = 0; c < 150; ++c)
            weights.push_back(static_cast<double>(1 + random() % 90));
        lp.row(columns, weights, '<', 1000);
    }
    struct sigaction ours {}, before {}, after {};
    ours.sa_handler = hearInterrupt;
    ours.sa_flags = SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    ASSERT_EQ(sigaction(SIGINT, &ours, &before), 0);

    std::atomic<bool> stop{false};
    std::atomic<int> solved{0}, failed{0};
    std::thread solver([&] {
        while (!stop.load()) {
            if (lp.maximiseAt(Mip::Place::Here, {0, 0}).status != Mip::Status::Optimal)
                failed.fetch_add(1);
            solved.fetch_add(1);
        }
    });
    while (solved.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int lost = 0;
    for (int k = 1; k <= 40; ++k) {
        const int heard = interruptsHeard.load();
        kill(getpid(), SIGINT);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (interruptsHeard.load() == heard && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (interruptsHeard.load() == heard)
            ++lost;
        // a pause of a few solves' length, so that the signals fall at different moments
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * (k % 5)));
    }
    stop.store(true);
    solver.join();
    ASSERT_EQ(sigaction(SIGINT, &before, &after), 0);
    EXPECT_EQ(lost, 0) << "of 40 interrupts, over " << solved.load() << " solves";
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(after.sa_handler, &hearInterrupt);
    EXPECT_EQ(after.sa_flags & (SA_ONSTACK | SA_RESTART | SA_SIGINFO), SA_ONSTACK);
}

}  // namespace
}  // namespace kavrel::measures
