#include "apps/batch/data_source.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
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
    if (dash == 0 || dash > 10 || dash == std::string_view::npos ||
        name.size() - dash - 1 != kUniqueLetters)
        return std::nullopt;
    long pid = 0;
    for (char c : name.substr(0, dash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0 || pid > 0x7fffffff)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Removes the copies runs killed outright left in `directory`: a copy of this user's that
// no run holds locked, whose run is gone (or that is older than core::kStaleAfter, when its
// number may have gone to another program). A live run's copy is never removed: it holds
// the lock from the moment after it is made, and its number is in use until then.
void removeLeftoverCopies(const fs::path& directory) {
    DIR* listing = opendir(directory.c_str());
    if (!listing)
        return;
    const int dir = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::optional<pid_t> owner = copyOwner(entry->d_name);
        if (!owner)
            continue;
        const int fd = openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const bool gone = kill(*owner, 0) != 0 && errno == ESRCH;
            const auto age = std::chrono::seconds(time(nullptr) - status.st_mtime);
            if (gone || age > core::kStaleAfter)
                unlinkat(dir, entry->d_name, 0);
        }
        close(fd);
    }
    closedir(listing);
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
    std::error_code noTemporary;
    const fs::path temporary = fs::temp_directory_path(noTemporary);
    if (!noTemporary)
        removeLeftoverCopies(temporary);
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
