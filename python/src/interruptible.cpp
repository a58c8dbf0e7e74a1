#include "interruptible.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace kavrel::python {
namespace {

// How long the caller sleeps between its looks at Python's signals.
constexpr std::chrono::milliseconds kSignalLook{50};

// A thread that does one calling thread's work, kept from one call to the next: a call
// then costs a hand-over, not a new thread.
class Helper {
  public:
    Helper() : process_(::getpid()), thread_([this] { serve(); }) {}
    ~Helper() {
        {
            const std::lock_guard<std::mutex> held(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Whether the thread runs in this process (a child of fork has none of its parent's).
    bool here() const { return process_ == ::getpid(); }

    void start(const std::function<void()>& work) {
        const std::lock_guard<std::mutex> held(lock_);
        work_ = &work;
        done_ = false;
        failure_ = nullptr;
        changed_.notify_all();
    }
    // Whether the work has ended, after waiting for it at most `wait`.
    bool ended(std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> held(lock_);
        return changed_.wait_for(held, wait, [&] { return done_; });
    }
    std::exception_ptr failure() const { return failure_; }

  private:
    void serve() {
        std::unique_lock<std::mutex> held(lock_);
        for (;;) {
            changed_.wait(held, [&] { return stop_ || work_; });
            if (stop_)
                return;
            const std::function<void()>* work = std::exchange(work_, nullptr);
            held.unlock();
            std::exception_ptr failure;
            try {
                (*work)();
            } catch (...) {
                failure = std::current_exception();
            }
            held.lock();
            failure_ = failure;
            done_ = true;
            changed_.notify_all();
        }
    }

    const pid_t process_;
    std::mutex lock_;
    std::condition_variable changed_;
    const std::function<void()>* work_ = nullptr;
    bool done_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts serving once the rest is made
};

// The calling thread's helper, made at its first call (none when the system gives no
// thread). One left behind in a child of fork is no thread there: it is let go, never
// joined or freed.
Helper* helperOfThisThread() {
    thread_local std::unique_ptr<Helper> helper;
    if (helper && !helper->here())
        (void)helper.release();
    if (!helper) {
        try {
            helper = std::make_unique<Helper>();
        } catch (const std::system_error&) {
            return nullptr;
        }
    }
    return helper.get();
}

}  // namespace

void runInterruptibly(const std::function<void()>& work, std::atomic<bool>& cancel) {
    Helper* helper = helperOfThisThread();
    if (!helper) {
        py::gil_scoped_release release;
        work();
        return;
    }
    helper->start(work);
    bool interrupted = false;
    for (;;) {
        bool ended = false;
        {
            py::gil_scoped_release release;
            ended = helper->ended(kSignalLook);
        }
        if (ended)
            break;
        // Once a handler has raised, its exception waits here until the work has ended.
        if (!interrupted && PyErr_CheckSignals() != 0) {
            interrupted = true;
            cancel = true;
        }
    }
    if (interrupted)
        throw py::error_already_set();
    if (const std::exception_ptr failure = helper->failure())
        std::rethrow_exception(failure);
}

}  // namespace kavrel::python
