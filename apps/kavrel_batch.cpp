// kavrel-batch: the program's analysis from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <variant>

#include "apps/batch/batch_options.h"
#include "apps/batch/batch_run.h"
#include "apps/batch/panel_batch.h"

namespace {

// Whether standard output was closed when the program started. Its descriptor is then
// taken by /dev/null, so that no file the program opens can take the number 1 and receive
// what was meant for standard output.
bool outputClosedAtStart() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1)
        return false;
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0 && null != STDOUT_FILENO) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    return true;
}

// The status of a run once its standard output is flushed and closed: a run whose output
// was lost (a full disk, a closed pipe, a closed descriptor) has failed, whatever it wrote
// elsewhere.
int finished(int status, bool outputClosed) {
    std::cout.flush();
    errno = 0;
    const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout) &&
                         ::close(STDOUT_FILENO) == 0;
    if (outputClosed || !written) {
        const int error = errno;
        std::cerr << "kavrel-batch: standard output could not be written"
                  << (outputClosed ? std::string(": it is closed")
                                   : error ? std::string(": ") + std::strerror(error) : std::string())
                  << '\n';
        return kavrel::batch::kExitFailure;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is an error of the write, reported as such, not a signal that ends
    // the program before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
    const bool outputClosed = outputClosedAtStart();
    auto parsed = kavrel::batch::parseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed))
        return *status == kavrel::batch::kExitUsage ? *status : finished(*status, outputClosed);
    int status = kavrel::batch::kExitFailure;
    try {
        const auto& options = std::get<kavrel::batch::BatchOptions>(parsed);
        status = options.panel ? kavrel::batch::runPanel(options) : kavrel::batch::runBatch(options);
    } catch (const std::bad_alloc&) {
        // Outside the program's procedures (which take their own out-of-memory path).
        std::cerr << "kavrel-batch: not enough memory to go on\n";
    }
    return finished(status, outputClosed);
}
