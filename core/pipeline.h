// Pieces of a long output made on all cores and handed on in their order on a thread of
// their own, so that the writing of one piece and the making of the next go on together;
// and work of any kind that goes on beside the calling thread.
// The maker may run several pieces ahead: a writer that waits on the system now and then
// (fresh pages of a file's cache, a slow reader) then rarely waits for the maker as well.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/thread_count.h"

namespace kavrel::core {

// Work that goes on beside the calling thread: on a thread of its own, or, with one thread
// or when the system gives none, on the calling thread at once. start() first waits for
// the work started before; wait() returns once the work is done and throws what it threw.
class WorkBeside {
  public:
    template <typename Work>
    void start(const Work& work) {
        wait();
        auto run = [this, work] {
            try {
                work();
            } catch (...) {
                failure_ = std::current_exception();
            }
        };
        if (threadCount() > 1) {
            try {
                thread_ = std::jthread(run);
                return;
            } catch (const std::system_error&) {
            }
        }
        run();
    }
    void wait() {
        if (thread_.joinable())
            thread_.join();
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

  private:
    std::exception_ptr failure_;
    std::jthread thread_;  // last: joined before the failure goes
};

// Makes the pieces 0..count-1 in order with make(piece, slot) on the calling thread (which
// may share the work among the cores), and hands each, in order, to send(piece, slot) on a
// thread of its own. slot is piece % depth: the caller keeps `depth` slots of storage, and
// a slot is made again only once its piece has been sent. What make or send throws is
// thrown here, once neither runs any more: the pieces made before a failed make are all
// sent, no piece after a failure is. With one thread, or when the system gives none, each
// piece is sent as soon as it is made.
template <typename Make, typename Send>
void pipeline(std::size_t count, std::size_t depth, Make&& make, Send&& send) {
    depth = std::max<std::size_t>(depth, 1);
    auto oneByOne = [&](std::size_t from) {
        for (std::size_t piece = from; piece < count; ++piece) {
            make(piece, piece % depth);
            send(piece, piece % depth);
        }
    };
    if (count == 0)
        return;
    if (threadCount() <= 1 || count == 1) {
        oneByOne(0);
        return;
    }
    std::mutex lock;
    std::condition_variable changed;
    std::size_t made = 0, sent = 0;
    bool stopped = false;
    std::exception_ptr failure;
    auto fail = [&] {
        const std::lock_guard<std::mutex> held(lock);
        if (!failure)
            failure = std::current_exception();
        stopped = true;
        changed.notify_all();
    };
    {
        std::jthread sender;
        try {
            sender = std::jthread([&] {
                for (std::size_t piece = 0; piece < count; ++piece) {
                    {
                        std::unique_lock<std::mutex> held(lock);
                        changed.wait(held, [&] { return made > piece || stopped; });
                        if (made <= piece)
                            return;
                    }
                    try {
                        send(piece, piece % depth);
                    } catch (...) {
                        fail();
                        return;
                    }
                    const std::lock_guard<std::mutex> held(lock);
                    sent = piece + 1;
                    changed.notify_all();
                }
            });
        } catch (const std::system_error&) {
            oneByOne(0);
            return;
        }
        for (std::size_t piece = 0; piece < count; ++piece) {
            {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return sent + depth > piece || stopped; });
                if (stopped)
                    break;
            }
            try {
                make(piece, piece % depth);
            } catch (...) {
                fail();
                break;
            }
            const std::lock_guard<std::mutex> held(lock);
            made = piece + 1;
            changed.notify_all();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace kavrel::core
