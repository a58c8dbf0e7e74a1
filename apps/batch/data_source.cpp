#include "apps/batch/data_source.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/side_file.h"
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

// A copy is "kavrel-stdin-<pid>-XXXXXX", locked (flock) by its run while the run lasts.
constexpr std::string_view kCopyMark = "kavrel-stdin-";
constexpr std::size_t kUniqueLetters = 6;  // mkstemp's XXXXXX

// The number of the run that made the copy `name`; nothing when it is no copy's name.
std::optional<pid_t> copyOwner(std::string_view name) {
    if (name.substr(0, kCopyMark.size()) != kCopyMark)
        return std::nullopt;
    name.remove_prefix(kCopyMark.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kUniqueLetters)
        return std::nullopt;
    return core::programNumber(name.substr(0, dash));
}

}  // namespace

std::string dataName(const std::string& name) {
    return name == "-" ? "standard input" : name;
}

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
    std::error_code noTemporary;
    const fs::path temporary = fs::temp_directory_path(noTemporary);
    // The copies runs killed outright left (a live run's copy is locked from the moment
    // after it is made, and its number is in use until then).
    if (!noTemporary)
        core::removeStaleFiles(temporary, copyOwner);
    std::string pattern =
        (temporary / (std::string(kCopyMark) + std::to_string(getpid()) + "-XXXXXX")).string();
    int fd = noTemporary ? -1 : mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        refusal_ = "standard input could not be kept in a temporary file";
        return;
    }
    kept_ = pattern;
    // The lock outlives the descriptor the copy is written through, and ends with the run.
    lock_ = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (lock_ < 0 || flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        refusal_ = "standard input could not be kept in a temporary file";
        return;
    }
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
    if (lock_ >= 0)
        close(lock_);
    core::forgetOnSignal(fs::absolute(kept_, ignored));
}

}  // namespace kavrel::batch
