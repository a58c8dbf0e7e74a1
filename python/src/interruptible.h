// Long work done for Python that Ctrl-C stops: the work runs beside the calling thread,
// without the GIL, while the caller wakes now and then to let Python handle its signals.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <functional>

namespace kavrel::python {

namespace py = pybind11;

// Runs work() on a thread of its own while the caller, which holds the GIL, lets it go and
// asks Python every 50 ms whether a signal came (PyErr_CheckSignals). When a handler
// raises (KeyboardInterrupt for SIGINT), `cancel` is set, the work is waited for (it must
// look at `cancel` and end soon) and the handler's exception is thrown as
// py::error_already_set. What the work throws is thrown here. When the system gives no
// thread, the work runs on the caller without the GIL, deaf to signals. Each calling
// thread keeps its helper thread from one call to the next.
void runInterruptibly(const std::function<void()>& work, std::atomic<bool>& cancel);

}  // namespace kavrel::python
