#include "interruptible.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace kavrel::python {
namespace {

// How long the caller sleeps between its looks at Python's signals.
constexpr std::chrono::milliseconds kSignalLook{50};

}  // namespace

void runInterruptibly(const std::function<void()>& work, std::atomic<bool>& cancel) {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    auto run = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> held(lock);
        done = true;
        ended.notify_all();
    };
    std::thread worker;
    try {
        worker = std::thread(run);
    } catch (const std::system_error&) {
        py::gil_scoped_release release;
        run();
    }
    bool interrupted = false;
    while (worker.joinable()) {
        {
            py::gil_scoped_release release;
            std::unique_lock<std::mutex> held(lock);
            if (ended.wait_for(held, kSignalLook, [&] { return done; })) {
                held.unlock();
                worker.join();
                break;
            }
        }
        // Once a handler has raised, its exception waits here until the work has ended.
        if (!interrupted && PyErr_CheckSignals() != 0) {
            interrupted = true;
            cancel = true;
        }
    }
    if (interrupted)
        throw py::error_already_set();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace kavrel::python
