// A search the caller cancels (Budget::cancel) stops at its next look with its best found
// so far, stopped as Cancelled; a solve in a child process is ended at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "measures/houtman_maks.h"
#include "measures/isolated.h"
#include "measures/varian.h"
#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

std::vector<char> sleepLong() {
    ::sleep(30);
    return {'x'};
}

// The child is ended when the flag is set, whether before the wait or during it.
TEST(CancelTest, AnIsolatedRunEndsWhenCancelled) {
    std::atomic<bool> cancel{true};
    EXPECT_EQ(runIsolated(sleepLong, 0, &cancel).outcome, Isolated::Outcome::Cancelled);
    cancel = false;
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    const Isolated run = runIsolated(sleepLong, 0, &cancel);
    later.join();
    EXPECT_EQ(run.outcome, Isolated::Outcome::Cancelled);
    EXPECT_TRUE(run.bytes.empty());
    // Without a flag set, the child's answer comes.
    std::atomic<bool> never{false};
    const Isolated done = runIsolated([] { return std::vector<char>{'o', 'k'}; }, 0, &never);
    EXPECT_EQ(done.outcome, Isolated::Outcome::Done);
    EXPECT_EQ(done.bytes, std::vector<char>({'o', 'k'}));
}

// Called off before they begin, the searches solve no program and say they were
// cancelled; a flag never set changes nothing.
TEST(CancelTest, CancelledSearchesSaySoAndAFlagNeverSetChangesNothing) {
    std::mt19937 random(5);
    const testing::DemandData data = testing::continuousDemand(random, 120, 4, {0.5, 5}, {0.5, 5});
    const std::atomic<bool> cancel{true};
    const Budget cancelled{0, 0, &cancel};
    const HoutmanMaks hm = houtmanMaks(data.view(), cancelled);
    EXPECT_EQ(hm.stopped, Stopped::Cancelled);
    EXPECT_FALSE(hm.exact);
    EXPECT_EQ(hm.rounds, 0);
    const std::atomic<bool> never{false};
    const HoutmanMaks watched = houtmanMaks(data.view(), Budget{40, 0, &never});
    const HoutmanMaks plain = houtmanMaks(data.view(), Budget{40, 0});
    EXPECT_EQ(watched.kept, plain.kept);
    EXPECT_EQ(watched.dropped, plain.dropped);
    EXPECT_EQ(watched.stopped, plain.stopped);
    const VarianIndex varian = varianIndex(data.view(), cancelled);
    EXPECT_EQ(varian.stopped, Stopped::Cancelled);
    EXPECT_FALSE(varian.exact);
    EXPECT_EQ(varian.rounds, 0);
    EXPECT_STREQ(stoppedName(Stopped::Cancelled), "cancelled");
}

}  // namespace
}  // namespace kavrel::measures
