#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/side_file.h"

namespace kavrel::core {

LineReader::LineReader(const std::filesystem::path& path) : buffer_(1 << 16) {
    // Only a regular file is data: a directory reads as empty, a pipe blocks the opening
    // until someone writes and reads differently at each of the file's readings, and a
    // device such as /dev/zero never ends. The type is asked before anything is opened.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        file_ = std::fopen(path.c_str(), "rb");
}

LineReader::~LineReader() {
    if (file_)
        std::fclose(file_);
}

int LineReader::peek() {
    if (at_ == filled_) {
        if (!file_)
            return EOF;
        if (failed_)
            return EOF;
        filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        at_ = 0;
        if (filled_ == 0) {
            failed_ = std::ferror(file_) != 0;
            return EOF;
        }
    }
    return static_cast<unsigned char>(buffer_[at_]);
}

int LineReader::get() {
    int c = peek();
    if (c != EOF)
        ++at_;
    if (c == '\r' && peek() == '\n') {
        ++at_;
        return '\n';
    }
    return c;
}

std::optional<std::string> LineReader::next(std::size_t limit) {
    if (peek() == EOF)
        return std::nullopt;
    std::string piece;
    while (piece.size() < limit) {
        int c = get();
        if (c == EOF)
            break;
        piece += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return piece;
}

std::string withoutLineEnd(std::string piece) {
    if (!piece.empty() && piece.back() == '\n')
        piece.pop_back();
    return piece;
}

bool replaceTextFile(const std::filesystem::path& target, const std::string& content) {
    return replaceTextFile(target, [&content](const TextPieces& emit) { emit(content); });
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool replaceTextFile(const std::filesystem::path& target,
                     const std::function<void(const TextPieces& emit)>& write) {
    SideFile side(target);
    if (!side.isOpen())
        return false;
    const int fd = side.fd();
    // CR LF as the text goes out, a piece at a time: no copy of a large file. The runs
    // between line feeds are copied whole.
    bool written = true;
    std::vector<char> buffer(1 << 16);
    std::size_t filled = 0;
    std::uint64_t sent = 0;      // bytes handed to the system
    std::uint64_t flushing = 0;  // bytes the disk has been asked to take so far
    auto send = [&] {
        written = written && writeAll(fd, buffer.data(), filled);
        sent += filled;
        filled = 0;
#ifdef __linux__
        // A large file starts on its way to the disk while the rest is made, so that the
        // final fsync waits only for its tail.
        constexpr std::uint64_t kFlushStep = 8 << 20;
        if (written && sent - flushing >= kFlushStep) {
            sync_file_range(fd, static_cast<off_t>(flushing), static_cast<off_t>(sent - flushing),
                            SYNC_FILE_RANGE_WRITE);
            flushing = sent;
        }
#endif
    };
    auto put = [&](std::string_view run) {
        while (!run.empty()) {
            if (filled == buffer.size())
                send();
            const std::size_t take = std::min(run.size(), buffer.size() - filled);
            std::memcpy(buffer.data() + filled, run.data(), take);
            filled += take;
            run.remove_prefix(take);
        }
    };
    // What `write` throws leaves with the side file removed.
    write([&](std::string_view piece) {
        for (std::size_t lineFeed; (lineFeed = piece.find('\n')) != std::string_view::npos;) {
            put(piece.substr(0, lineFeed));
            put("\r\n");
            piece.remove_prefix(lineFeed + 1);
        }
        put(piece);
    });
    send();
    written = fsync(fd) == 0 && written;
    return written && side.moveOverTarget();
}

}  // namespace kavrel::core
