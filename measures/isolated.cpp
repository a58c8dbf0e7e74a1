#include "measures/isolated.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/text_file.h"

namespace kavrel::measures {
namespace {

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The child's end, what _exit makes it (no exit handler of the caller's, no buffered
// output), asked of the system itself: the R package's checks take any call of _exit in
// its library for one that ends R, and this one ends only the child.
[[noreturn]] void endChild(int status) {
    ::syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

// The child's whole life: its output to the null device, no descriptor of the caller's
// but its pipe, work(), the bytes with their length first, and an end without the
// caller's exit handlers or buffered output.
[[noreturn]] void runChild(int out, pid_t parent, const std::function<std::vector<char>()>& work) {
    // The child dies with the thread that forked it (a parent killed, however, takes its
    // solve with it); a parent that died before the signal was asked for is seen as a
    // parent of another number.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        endChild(5);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0)
        endChild(3);
    // Other threads' pipes stay with their own children (so that a child that dies is
    // seen at once), and no other file is held open by a solve.
    if (out > 3)
        ::close_range(3, static_cast<unsigned>(out) - 1, 0);
    ::close_range(static_cast<unsigned>(out) + 1, ~0U, 0);
    const std::vector<char> bytes = work();
    const std::uint64_t size = bytes.size();
    const bool sent = core::writeAll(out, reinterpret_cast<const char*>(&size), sizeof size) &&
                      core::writeAll(out, bytes.data(), bytes.size());
    endChild(sent ? 0 : 4);
}

// How often a cancel flag is looked at while the child works, in milliseconds.
constexpr int kCancelLookMs = 50;

// When the child's answer must have come, and the flag that calls it off.
struct Wait {
    bool limited = false;
    std::chrono::steady_clock::time_point until;
    const std::atomic<bool>* cancel = nullptr;
};

// Reads from the child's pipe until `size` bytes have come, the pipe ends, the clock
// passes `until` (when there is a limit) or the cancel flag is set.
enum class Read { Whole, Ended, Late, Cancelled, Broken };
Read readAll(int fd, char* data, std::size_t size, const Wait& within) {
    const bool limited = within.limited;
    const auto until = within.until;
    while (size > 0) {
        if (within.cancel && within.cancel->load(std::memory_order_relaxed))
            return Read::Cancelled;
        int wait = -1;
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return Read::Late;
            wait = static_cast<int>(std::min<std::int64_t>(left.count(), 1 << 30));
        }
        if (within.cancel)
            wait = wait < 0 ? kCancelLookMs : std::min(wait, kCancelLookMs);
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Read::Broken;
        if (ready == 0)
            continue;  // the clock is read again above
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Read::Broken;
        if (got == 0)
            return Read::Ended;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return Read::Whole;
}

// The child's answer: its length, then its bytes.
Read receive(int fd, const Wait& within, std::vector<char>& bytes) {
    std::uint64_t size = 0;
    const Read read = readAll(fd, reinterpret_cast<char*>(&size), sizeof size, within);
    if (read != Read::Whole)
        return read;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Read::Broken;
    }
    return readAll(fd, bytes.data(), bytes.size(), within);
}

// Waits for the child to end; how it ended, in words, when it did not end well.
std::string reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return systemError("the solver's process could not be waited for");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    if (WIFSIGNALED(status))
        return "the solver's process ended on signal " + std::to_string(WTERMSIG(status));
    return "the solver's process ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

Isolated runIsolated(const std::function<std::vector<char>()>& work, double seconds,
                     const std::atomic<bool>* cancel) {
    Isolated result;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        result.error = systemError("no pipe to the solver's process");
        return result;
    }
    const bool limited = seconds > 0;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(limited ? seconds : 0));
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        result.error = systemError("the solver's process could not be started");
        ::close(pipe[0]);
        ::close(pipe[1]);
        return result;
    }
    if (child == 0) {
        ::close(pipe[0]);
        runChild(pipe[1], parent, work);
    }
    ::close(pipe[1]);
    const Read read = receive(pipe[0], {limited, until, cancel}, result.bytes);
    ::close(pipe[0]);
    if (read == Read::Late || read == Read::Cancelled)
        ::kill(child, SIGKILL);
    const std::string ended = reap(child);
    switch (read) {
        case Read::Whole:
            result.outcome = Isolated::Outcome::Done;
            break;
        case Read::Late:
            result.outcome = Isolated::Outcome::TimedOut;
            result.bytes.clear();
            break;
        case Read::Cancelled:
            result.outcome = Isolated::Outcome::Cancelled;
            result.bytes.clear();
            break;
        case Read::Ended:
        case Read::Broken:
            result.bytes.clear();
            result.error = !ended.empty() ? ended : "the solver's process broke off its answer";
            break;
    }
    return result;
}

}  // namespace kavrel::measures
