// kavrel-batch: the program's analysis from the command line.
#include <iostream>
#include <new>
#include <system_error>
#include <variant>

#include "apps/batch/batch_options.h"
#include "apps/batch/batch_run.h"
#include "apps/batch/panel_batch.h"
#include "shell/commands.h"

namespace {

// The program's own out-of-memory box, as kavrel-batch shows a box on standard error.
int notEnoughMemory() {
    std::cerr << kavrel::shell::kFatalErrorCaption << ": " << kavrel::shell::kNoMemoryText << '\n';
    return kavrel::batch::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = kavrel::batch::parseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    try {
        const auto& options = std::get<kavrel::batch::BatchOptions>(parsed);
        return options.panel ? kavrel::batch::runPanel(options) : kavrel::batch::runBatch(options);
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
