#include "reports/entry_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <new>
#include <string>
#include <vector>

#include "core/thread_count.h"

namespace kavrel::reports {
namespace {

class EntryTextsTest : public ::testing::Test {
  protected:
    void TearDown() override { core::setThreadCount(0); }

    // The texts of `count` results made in parts of 3, as the two lists get them; make
    // throws std::bad_alloc at result `failing`.
    using Lists = std::array<std::vector<std::string>, 2>;
    static Lists made(std::size_t count, std::size_t failing = SIZE_MAX) {
        Lists texts;
        makeEntries<2>(
            count, 3,
            [failing](std::size_t k, auto& lists) {
                if (k == failing)
                    throw std::bad_alloc();
                lists[0] += "pair " + std::to_string(k);
                lists[1] += std::to_string(k * k);
            },
            [&](auto& stores) {
                for (std::size_t list = 0; list < 2; ++list)
                    for (std::string_view entry : stores[list])
                        texts[list].emplace_back(entry);
            });
        return texts;
    }
};

TEST_F(EntryTextsTest, TheTextsAreTheSameOnAnyNumberOfThreads) {
    core::setThreadCount(1);
    const Lists alone = made(100);
    ASSERT_EQ(alone[0].size(), 100u);
    ASSERT_EQ(alone[1][99], "9801");
    for (std::size_t threads : {2u, 4u, 16u}) {
        core::setThreadCount(threads);
        EXPECT_EQ(made(100), alone) << threads << " threads";
    }
}

TEST_F(EntryTextsTest, NoMemoryForATextReachesTheCaller) {
    // 4 threads and parts of 3 make batches of 12: result 0 fails in the first batch,
    // made by the caller, and 50 in a later one, made by the thread beside the caller.
    for (std::size_t threads : {1u, 4u})
        for (std::size_t failing : {0u, 50u, 99u}) {
            core::setThreadCount(threads);
            EXPECT_THROW(made(100, failing), std::bad_alloc) << threads << " threads, " << failing;
        }
}

}  // namespace
}  // namespace kavrel::reports
