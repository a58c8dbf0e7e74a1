#include "core/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/thread_count.h"

namespace kavrel::core {
namespace {

// One call of runParts: its parts are claimed one by one by whoever is free.
struct Job {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t parts = 0;
    std::size_t helpers = 0;           // pool threads that may work on it besides its caller
    std::atomic<std::size_t> next{0};  // the next part nobody has claimed
    std::size_t finished = 0;          // under the pool's lock
    std::size_t visitors = 0;          // pool threads looking at it; under the lock
    std::exception_ptr failure;        // under the pool's lock

    bool over() const { return finished == parts && visitors == 0; }
};

// Runs every part on the calling thread; the first exception is thrown once all have run.
void runHere(std::size_t parts, const std::function<void(std::size_t)>& work) {
    std::exception_ptr failure;
    for (std::size_t part = 0; part < parts; ++part) {
        try {
            work(part);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

class Pool {
  public:
    Pool() = default;
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // `threads` counts the caller: at most threads - 1 of the pool's threads join it.
    void run(std::size_t parts, const std::function<void(std::size_t)>& work, std::size_t threads) {
        Job job;
        job.work = &work;
        job.parts = parts;
        job.helpers = std::min(parts, threads) - 1;
        {
            std::lock_guard lock(mutex_);
            grow(job.helpers);
            waiting_.push_back(&job);
        }
        wake_.notify_all();
        // The caller works on its own job until every part is claimed ...
        while (claimAndRun(job)) {
        }
        std::unique_lock lock(mutex_);
        std::erase(waiting_, &job);
        // ... and waits for the parts others took, and for them to let go of it.
        done_.wait(lock, [&] { return job.over(); });
        if (job.failure)
            std::rethrow_exception(job.failure);
    }

  private:
    // Starts threads until the pool has `wanted`, as far as the system gives them; under
    // the lock. A thread the system refuses is no failure: the callers do more themselves.
    void grow(std::size_t wanted) noexcept {
        if (threads_.size() >= wanted)
            return;
        try {
            threads_.reserve(wanted);
            while (threads_.size() < wanted)
                threads_.emplace_back([this] { serve(); });
        } catch (...) {
        }
    }

    // Claims one part of the job and runs it; false when none was left.
    bool claimAndRun(Job& job) {
        const std::size_t part = job.next.fetch_add(1);
        if (part >= job.parts)
            return false;
        std::exception_ptr failure;
        try {
            (*job.work)(part);
        } catch (...) {
            failure = std::current_exception();
        }
        bool over = false;
        {
            std::lock_guard lock(mutex_);
            if (failure && !job.failure)
                job.failure = failure;
            job.finished += 1;
            over = job.over();
        }
        if (over)
            done_.notify_all();
        return true;
    }

    // The first job that has parts unclaimed and room for one more thread; under the lock.
    // Jobs whose parts are all claimed wait only for their runs to end: they leave the queue.
    Job* jobToJoin() {
        for (auto at = waiting_.begin(); at != waiting_.end();) {
            Job* job = *at;
            if (job->next.load() >= job->parts) {
                at = waiting_.erase(at);
                continue;
            }
            if (job->visitors < job->helpers)
                return job;
            ++at;
        }
        return nullptr;
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            Job* job = nullptr;
            wake_.wait(lock, [&] { return stopping_ || (job = jobToJoin()) != nullptr; });
            if (stopping_)
                return;
            // The job stays alive while this thread visits it: its caller waits for that.
            job->visitors += 1;
            lock.unlock();
            while (claimAndRun(*job)) {
            }
            lock.lock();
            job->visitors -= 1;
            if (job->over())
                done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or the pool ends
    std::condition_variable done_;  // a job's last part ended
    std::deque<Job*> waiting_;      // jobs with parts perhaps unclaimed
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // under the lock
};

}  // namespace

void runParts(std::size_t parts, const std::function<void(std::size_t)>& work) {
    if (parts == 0)
        return;
    const std::size_t threads = threadCount();
    if (parts == 1 || threads <= 1) {
        runHere(parts, work);
        return;
    }
    static Pool pool;
    pool.run(parts, work, threads);
}

}  // namespace kavrel::core
