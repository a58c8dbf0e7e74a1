// kavrel-batch: the program's analysis from the command line.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <variant>

#include "apps/batch/batch_options.h"
#include "apps/batch/batch_run.h"
#include "apps/batch/panel_batch.h"
#include "core/stdout_sink.h"
#include "core/thread_count.h"
#include "shell/commands.h"

namespace {

// The program's own out-of-memory box, as kavrel-batch shows a box on standard error.
int notEnoughMemory() {
    std::cerr << kavrel::shell::kFatalErrorCaption << ": " << kavrel::shell::kNoMemoryText << '\n';
    return kavrel::batch::kExitFailure;
}

int run(const kavrel::batch::BatchOptions& options) {
    kavrel::core::setThreadCount(options.threads);
    try {
        if (options.panel)
            return kavrel::batch::runPanel(options);
        return kavrel::batch::runBatch(
            options, std::cout, std::cerr,
            kavrel::core::descriptorsApart(STDOUT_FILENO, STDERR_FILENO));
    } catch (const std::bad_alloc&) {
        // Outside the program's procedures (which take the out-of-memory path themselves):
        // the same words.
        return notEnoughMemory();
    } catch (const std::system_error& error) {
        // The system's refusal of a thread or a lock: memory or its kin ran out.
        if (error.code() != std::errc::not_enough_memory &&
            error.code() != std::errc::resource_unavailable_try_again)
            throw;
        return notEnoughMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Standard output through a checked sink, made before any file is opened: a run whose
    // output was lost (a full disk, a closed pipe or descriptor) has failed, whatever it
    // wrote elsewhere, and says why.
    kavrel::core::StdoutSink sink;
    kavrel::core::SinkBuffer buffer(sink);
    std::cout.rdbuf(&buffer);
    auto parsed = kavrel::batch::parseOptions(argc, argv);
    int status = kavrel::batch::kExitUsage;
    if (const int* given = std::get_if<int>(&parsed))
        status = *given;
    else
        status = run(std::get<kavrel::batch::BatchOptions>(parsed));
    // Closing tells of a write the system deferred and could not make (a network disk).
    std::string failure = sink.flush() ? std::string() : sink.errorText();
    if (failure.empty() && ::close(STDOUT_FILENO) != 0)
        failure = std::strerror(errno);
    if (!failure.empty() && status != kavrel::batch::kExitUsage) {
        std::cerr << "kavrel-batch: standard output could not be written: " << failure << '\n';
        status = kavrel::batch::kExitFailure;
    }
    std::cout.rdbuf(nullptr);
    return status;
}
