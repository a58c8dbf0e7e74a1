#include "core/side_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/signal_cleanup.h"

namespace kavrel::core {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".kavrel-tmp-";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kNameMax = 255;

// 64 bits no other side file of the moment has: from the system's random source, else
// from the clock and a counter of this process (O_EXCL catches what a clash remains).
std::uint64_t randomBits() {
    std::uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bits = static_cast<std::uint64_t>(now.tv_sec) * 1000000007u +
           static_cast<std::uint64_t>(now.tv_nsec) + (counter.fetch_add(1) << 40);
    // splitmix64's finaliser spreads the bits.
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9u;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebu;
    return bits ^ (bits >> 31);
}

// ".<target>" cut short enough that the whole name fits in a directory entry.
std::string sideName(const fs::path& target, std::uint64_t bits) {
    char tail[64];
    std::snprintf(tail, sizeof tail, "%.*s%ld-%016llx", static_cast<int>(kMark.size()),
                  kMark.data(), static_cast<long>(getpid()), static_cast<unsigned long long>(bits));
    std::string head = "." + target.filename().string();
    const std::size_t room = kNameMax - std::string_view(tail).size();
    if (head.size() > room)
        head.resize(room);
    return head + tail;
}

// A descriptor of standard input, output or error is never the side file's: that number
// was closed, and what the program writes to the stream would go into the file. The file
// moves to a higher number and /dev/null takes the low one. -1 when it cannot move.
int awayFromStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int null = moved < 0 ? -1 : open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0 || dup2(null, fd) < 0) {
        for (int each : {fd, moved, null})
            if (each >= 0)
                close(each);
        return -1;
    }
    close(null);
    return moved;
}

bool programGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes one side file if it is stale; `dir` is the directory's descriptor.
void removeIfStale(int dir, const char* name, pid_t owner) {
    const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    // A save in progress holds the lock; a file of someone else is theirs to remove.
    const bool candidate = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                           status.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (candidate) {
        const auto age = std::chrono::seconds(time(nullptr) - status.st_mtime);
        if (programGone(owner) || age > kStaleAfter)
            unlinkat(dir, name, 0);
    }
    close(fd);
}

}  // namespace

std::optional<pid_t> sideFileOwner(std::string_view name) {
    if (name.size() < 1 + kMark.size() + 1 + 1 + kRandomDigits || name.front() != '.')
        return std::nullopt;
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    std::string_view rest = name.substr(mark + kMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() - dash - 1 != kRandomDigits)
        return std::nullopt;
    for (char c : rest.substr(dash + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    return programNumber(rest.substr(0, dash));
}

std::optional<pid_t> programNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0 || pid > 0x7fffffff)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

void removeStaleFiles(const fs::path& directory,
                      const std::function<std::optional<pid_t>(std::string_view name)>& ownerOf) {
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (!listing)
        return;
    const int dir = dirfd(listing);
    while (const dirent* entry = readdir(listing))
        if (const std::optional<pid_t> owner = ownerOf(entry->d_name))
            removeIfStale(dir, entry->d_name, *owner);
    closedir(listing);
}

void removeStaleSideFiles(const fs::path& directory) {
    removeStaleFiles(directory, sideFileOwner);
}

SideFile::SideFile(const fs::path& target) : target_(target) {
    const fs::path directory = target.parent_path();
    removeStaleSideFiles(directory);
    // The permissions of the file replaced stay (a link's own are no file's).
    struct stat existing {};
    const bool keepMode = lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        path_ = directory / sideName(target, randomBits());
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ >= 0 && (fd_ = awayFromStandardStreams(fd_)) < 0)
        unlink(path_.c_str());
    if (fd_ >= 0 && keepMode && fchmod(fd_, existing.st_mode & 07777) != 0) {
        const int error = errno;
        close(fd_);
        unlink(path_.c_str());
        fd_ = -1;
        errno = error;
    }
    if (fd_ < 0) {
        path_.clear();
        return;
    }
    flock(fd_, LOCK_EX | LOCK_NB);
    std::error_code error;
    fs::path absolute = fs::absolute(path_, error);
    if (!error && removeOnSignal(absolute))
        registered_ = std::move(absolute);
}

SideFile::~SideFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!path_.empty())
        unlink(path_.c_str());
    if (!registered_.empty())
        forgetOnSignal(registered_);
}

bool SideFile::moveOverTarget() {
    if (fd_ < 0)
        return false;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!closed || rename(path_.c_str(), target_.c_str()) != 0)
        return false;
    if (!registered_.empty())
        forgetOnSignal(registered_);
    registered_.clear();
    path_.clear();
    return true;
}

}  // namespace kavrel::core
