#include "apps/batch/data_source.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/signal_cleanup.h"

namespace kavrel::batch {
namespace {

namespace fs = std::filesystem;

// A pipe, a device or a socket: it reads differently at each reading, blocks, or never
// ends. Directories and missing files are left to the program, which reports them itself.
bool isStream(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return false;
    return !fs::is_regular_file(status) && !fs::is_directory(status);
}

// Copies all of `input` to the descriptor and closes it; an empty input is an empty copy.
bool copyAll(std::istream& input, int fd) {
    char buffer[1 << 16];
    bool copied = true;
    while (copied && input) {
        input.read(buffer, sizeof buffer);
        const char* data = buffer;
        auto left = static_cast<std::size_t>(input.gcount());
        while (copied && left > 0) {
            const ssize_t done = write(fd, data, left);
            if (done < 0 && errno == EINTR)
                continue;
            copied = done > 0;
            if (copied) {
                data += done;
                left -= static_cast<std::size_t>(done);
            }
        }
    }
    copied = copied && !input.bad();
    return close(fd) == 0 && copied;
}

}  // namespace

DataSource::DataSource(const std::string& name, std::istream& input) {
    if (name != "-") {
        if (isStream(name))
            refusal_ = name +
                       " is not a regular file (a pipe, a device or the like): give a data "
                       "file, or - to read the data from standard input";
        else
            path_ = name;
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "kavrel-stdin-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        refusal_ = "standard input could not be kept in a temporary file";
        return;
    }
    kept_ = pattern;
    // An interrupted run takes the copy with it.
    std::error_code error;
    core::removeOnSignal(fs::absolute(kept_, error));
    if (!copyAll(input, fd)) {
        refusal_ = "standard input could not be kept in a temporary file";
        return;
    }
    path_ = kept_;
}

DataSource::~DataSource() {
    std::error_code ignored;
    if (kept_.empty())
        return;
    fs::remove(kept_, ignored);
    core::forgetOnSignal(fs::absolute(kept_, ignored));
}

}  // namespace kavrel::batch
