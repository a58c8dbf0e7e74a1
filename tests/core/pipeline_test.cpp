// Pieces made on the calling thread and sent in order on another: every piece is sent once,
// in order, from a slot no later piece has taken yet, on any number of threads; a failure
// on either side stops both and reaches the caller.
#include "core/pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/thread_count.h"

namespace kavrel::core {
namespace {

class PipelineTest : public ::testing::Test {
  protected:
    void TearDown() override { setThreadCount(0); }
};

TEST_F(PipelineTest, SendsEveryPieceInOrderFromItsOwnSlot) {
    for (std::size_t threads : {1, 2, 8}) {
        for (std::size_t depth : {1, 3}) {
            setThreadCount(threads);
            std::vector<std::size_t> slots(depth, 0);
            std::vector<std::size_t> sent;
            pipeline(
                40, depth,
                [&](std::size_t piece, std::size_t slot) {
                    ASSERT_EQ(slot, piece % depth);
                    slots[slot] = piece;
                },
                [&](std::size_t piece, std::size_t slot) {
                    // A slow send now and then lets the maker run as far ahead as it may.
                    if (piece % 9 == 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    EXPECT_EQ(slots[slot], piece) << threads << " threads, depth " << depth;
                    sent.push_back(piece);
                });
            std::vector<std::size_t> all(40);
            for (std::size_t k = 0; k < all.size(); ++k)
                all[k] = k;
            EXPECT_EQ(sent, all) << threads << " threads, depth " << depth;
        }
    }
    pipeline(
        0, 2, [](std::size_t, std::size_t) { FAIL(); }, [](std::size_t, std::size_t) { FAIL(); });
}

TEST_F(PipelineTest, AFailureStopsBothSidesAndReachesTheCaller) {
    for (std::size_t threads : {1, 4}) {
        setThreadCount(threads);
        // A make that fails: what was made before it is sent, nothing after it.
        std::vector<std::size_t> sent;
        EXPECT_THROW(pipeline(
                         20, 3,
                         [](std::size_t piece, std::size_t) {
                             if (piece == 7)
                                 throw std::runtime_error("no memory");
                         },
                         [&](std::size_t piece, std::size_t) { sent.push_back(piece); }),
                     std::runtime_error);
        EXPECT_EQ(sent, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6})) << threads;

        // A send that fails: nothing is sent after it, and the maker stops within the slots.
        std::mutex lock;
        std::size_t lastMade = 0;
        sent.clear();
        EXPECT_THROW(pipeline(
                         20, 3,
                         [&](std::size_t piece, std::size_t) {
                             const std::lock_guard<std::mutex> held(lock);
                             lastMade = piece;
                         },
                         [&](std::size_t piece, std::size_t) {
                             if (piece == 5)
                                 throw std::runtime_error("disk full");
                             sent.push_back(piece);
                         }),
                     std::runtime_error);
        EXPECT_EQ(sent, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << threads;
        EXPECT_LE(lastMade, 5u + 3) << threads;
    }
}

// Work beside the caller: each start waits for the work before it, and a failure is
// thrown by wait, on any number of threads.
TEST_F(PipelineTest, WorkBesideEndsInOrderAndHandsOnItsFailure) {
    for (std::size_t threads : {1, 4}) {
        setThreadCount(threads);
        std::vector<int> done;
        WorkBeside beside;
        beside.start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            done.push_back(1);
        });
        beside.start([&] { done.push_back(2); });
        beside.wait();
        EXPECT_EQ(done, (std::vector<int>{1, 2})) << threads;
        beside.start([] { throw std::runtime_error("disk full"); });
        EXPECT_THROW(beside.wait(), std::runtime_error) << threads;
        EXPECT_NO_THROW(beside.wait()) << threads;
    }
}

}  // namespace
}  // namespace kavrel::core
