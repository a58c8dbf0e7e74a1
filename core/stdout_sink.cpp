#include "core/stdout_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace kavrel::core {
namespace {

void ignoreBrokenPipes() {
    static std::once_flag ignored;
    std::call_once(ignored, [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    });
}

// The errno that makes `fd` unfit to write to, or 0.
int unwritable(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return errno;
    return (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
}

// Puts /dev/null on the closed descriptor `fd`.
void holdClosed(int fd) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || null == fd)
        return;
    dup2(null, fd);  // (the copy does not close on exec: a child's output goes there too)
    close(null);
}

}  // namespace

bool descriptorsApart(int a, int b) {
    struct stat first {};
    struct stat second {};
    if (fstat(a, &first) != 0 || fstat(b, &second) != 0)
        return false;
    return first.st_dev != second.st_dev || first.st_ino != second.st_ino;
}

StdoutSink::StdoutSink(int fd) : fd_(fd) {
    ignoreBrokenPipes();
    error_ = unwritable(fd);
    if (error_ == EBADF && fcntl(fd, F_GETFD) < 0)
        holdClosed(fd);
    held_.reserve(kBlock);
}

StdoutSink::~StdoutSink() {
    flush();
}

bool StdoutSink::send(const char* data, std::size_t size) {
    while (ok() && size > 0) {
        const ssize_t done = ::write(fd_, data, size);
        if (done > 0) {
            data += done;
            size -= static_cast<std::size_t>(done);
        } else if (done < 0 && errno == EINTR) {
            continue;
        } else if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor someone made non-blocking: wait until it takes more.
            pollfd ready{fd_, POLLOUT, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR)
                error_ = errno;
        } else {
            error_ = done < 0 ? errno : EIO;
        }
    }
    return ok();
}

void StdoutSink::write(std::string_view text) {
    if (!ok())
        return;
    if (held_.size() + text.size() < kBlock) {
        held_.insert(held_.end(), text.begin(), text.end());
        return;
    }
    // The held part and the rest together make a block or more: the held part is filled
    // up to a block and sent; whole blocks of the rest go out as they are.
    const std::size_t fill = kBlock - held_.size();
    held_.insert(held_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(fill));
    text.remove_prefix(fill);
    if (!flush())
        return;
    const std::size_t whole = text.size() - text.size() % kBlock;
    if (!send(text.data(), whole))
        return;
    text.remove_prefix(whole);
    held_.assign(text.begin(), text.end());
}

bool StdoutSink::flush() {
    const bool sent = send(held_.data(), held_.size());
    held_.clear();
    return sent;
}

bool StdoutSink::finish() {
    if (!flush())
        return false;
    struct stat status {};
    if (fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && fsync(fd_) != 0)
        error_ = errno;
    return ok();
}

std::string StdoutSink::errorText() const {
    return ok() ? std::string() : std::string(std::strerror(error_));
}

SinkBuffer::int_type SinkBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return sink_.ok() ? traits_type::not_eof(c) : traits_type::eof();
    const char one = traits_type::to_char_type(c);
    sink_.write(std::string_view(&one, 1));
    return sink_.ok() ? c : traits_type::eof();
}

std::streamsize SinkBuffer::xsputn(const char* data, std::streamsize size) {
    sink_.write(std::string_view(data, static_cast<std::size_t>(size)));
    return sink_.ok() ? size : 0;
}

int SinkBuffer::sync() {
    return sink_.flush() ? 0 : -1;
}

}  // namespace kavrel::core
