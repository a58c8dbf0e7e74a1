// kavrel-batch: the program's analysis from the command line.
#include <variant>

#include "apps/batch/batch_options.h"
#include "apps/batch/batch_run.h"

int main(int argc, char** argv) {
    auto parsed = kavrel::batch::parseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    return kavrel::batch::runBatch(std::get<kavrel::batch::BatchOptions>(parsed));
}
