#include "core/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kavrel::core {
namespace {

// One call of runParts: its parts are claimed one by one by whoever is free.
struct Job {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t parts = 0;
    std::atomic<std::size_t> next{0};  // the next part nobody has claimed
    std::size_t finished = 0;          // under the pool's lock
    std::size_t visitors = 0;          // pool threads looking at it; under the lock
    std::exception_ptr failure;        // under the pool's lock

    bool over() const { return finished == parts && visitors == 0; }
};

class Pool {
  public:
    Pool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned t = 1; t < cores; ++t)
            threads_.emplace_back([this] { serve(); });
    }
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

    void run(std::size_t parts, const std::function<void(std::size_t)>& work) {
        Job job;
        job.work = &work;
        job.parts = parts;
        {
            std::lock_guard lock(mutex_);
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

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (stopping_)
                return;
            Job* job = waiting_.front();
            if (job->next.load() >= job->parts) {
                // Every part is claimed: the job waits only for its runs to end.
                waiting_.pop_front();
                continue;
            }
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
    std::vector<std::thread> threads_;
};

}  // namespace

void runParts(std::size_t parts, const std::function<void(std::size_t)>& work) {
    if (parts == 0)
        return;
    if (parts == 1) {
        work(0);
        return;
    }
    static Pool pool;
    pool.run(parts, work);
}

}  // namespace kavrel::core
