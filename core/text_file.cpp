#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/parallel.h"
#include "core/pipeline.h"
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
    while (piece.size() < limit && peek() != EOF) {
        // The buffered characters before the next line feed or CR go in whole; that one
        // character goes in by itself, a CR LF as one line feed.
        const char* from = buffer_.data() + at_;
        const std::size_t room = std::min(filled_ - at_, limit - piece.size());
        const void* feed = std::memchr(from, '\n', room);
        const std::size_t toFeed =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - from) : room;
        const void* cr = std::memchr(from, '\r', toFeed);
        const std::size_t plain =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : toFeed;
        if (plain > 0) {
            piece.append(from, plain);
            at_ += plain;
            continue;
        }
        const int c = get();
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

namespace {

// `text` with each line feed as CR LF, written at `to`, which has room for the text and
// one more character for each of its line feeds; returns the end of what it wrote. Eight
// bytes without a line feed, most of a result line, go over at once.
char* putWithCrLf(std::string_view text, char* to) {
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    std::size_t k = 0;
    for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + k, 8);
        const std::uint64_t x = word ^ (ones * '\n');
        if (((x - ones) & ~x & highs) == 0) {
            std::memcpy(to, &word, 8);
            to += 8;
            continue;
        }
        for (std::size_t b = k; b < k + 8; ++b) {
            if (text[b] == '\n')
                *to++ = '\r';
            *to++ = text[b];
        }
    }
    for (; k < text.size(); ++k) {
        if (text[k] == '\n')
            *to++ = '\r';
        *to++ = text[k];
    }
    return to;
}

// Writes a file's text with CR LF line ends. The text is gathered a few megabytes at a
// time and turned into CR LF on all cores, each slice into a room of its own, and the
// slices go out in order on a thread of their own while the next few megabytes are
// gathered: no copy of the whole text is made, and only the pages written are ever
// touched.
class CrLfWriter {
  public:
    explicit CrLfWriter(int fd) : fd_(fd), gathered_(new char[kGather]) {
        for (Converted& room : converted_)
            room.chars.reset(new char[2 * kGather]);
    }

    void put(std::string_view text) {
        while (!text.empty()) {
            const std::size_t take = std::min(text.size(), kGather - filled_);
            std::memcpy(gathered_.get() + filled_, text.data(), take);
            filled_ += take;
            text.remove_prefix(take);
            if (filled_ == kGather)
                sendGathered();
        }
    }
    // Everything handed to the system; false when a write failed.
    bool finish() {
        sendGathered();
        sender_.wait();
        return written_;
    }

  private:
    static constexpr std::size_t kGather = 4 << 20, kSlice = 256 << 10;

    // Gathered text in CR LF: slice k at chars + 2 k kSlice, room enough for a line feed
    // in each byte, and sizes[k] long.
    struct Converted {
        std::unique_ptr<char[]> chars;
        std::vector<std::size_t> sizes;
    };

    void sendGathered() {
        Converted& room = converted_[next_];
        const std::size_t slices = (filled_ + kSlice - 1) / kSlice;
        room.sizes.assign(slices, 0);
        const std::string_view text(gathered_.get(), filled_);
        forRowParts(slices, slices, [&](std::size_t k, std::size_t, std::size_t) {
            char* to = room.chars.get() + 2 * k * kSlice;
            room.sizes[k] =
                static_cast<std::size_t>(putWithCrLf(text.substr(k * kSlice, kSlice), to) - to);
        });
        filled_ = 0;
        // The text before goes out of the other room; this one follows it.
        sender_.start([this, &room] {
            for (std::size_t k = 0; k < room.sizes.size(); ++k)
                send(room.chars.get() + 2 * k * kSlice, room.sizes[k]);
        });
        next_ ^= 1;
    }

    void send(const char* data, std::size_t size) {
        written_ = written_ && writeAll(fd_, data, size);
        sent_ += size;
#ifdef __linux__
        // A large file starts on its way to the disk while the rest is made, so that the
        // final fsync waits only for its tail.
        constexpr std::uint64_t kFlushStep = 8 << 20;
        if (written_ && sent_ - flushing_ >= kFlushStep) {
            sync_file_range(fd_, static_cast<off_t>(flushing_),
                            static_cast<off_t>(sent_ - flushing_), SYNC_FILE_RANGE_WRITE);
            flushing_ = sent_;
        }
#endif
    }

    int fd_;
    std::unique_ptr<char[]> gathered_;  // kGather characters of the text, filled_ of them
    std::array<Converted, 2> converted_;
    std::size_t next_ = 0;  // the room the next gathered text goes to
    std::size_t filled_ = 0;
    // The sender's, read once it has ended: whether all of it went out.
    bool written_ = true;
    std::uint64_t sent_ = 0;      // bytes handed to the system
    std::uint64_t flushing_ = 0;  // bytes the disk has been asked to take so far
    // Last, so that it has ended before the rest goes.
    WorkBeside sender_;
};

}  // namespace

bool replaceTextFile(const std::filesystem::path& target,
                     const std::function<void(const TextPieces& emit)>& write) {
    SideFile side(target);
    if (!side.isOpen())
        return false;
    CrLfWriter writer(side.fd());
    // What `write` throws leaves with the side file removed.
    write([&writer](std::string_view piece) { writer.put(piece); });
    const bool written = writer.finish() && fsync(side.fd()) == 0;
    return written && side.moveOverTarget();
}

}  // namespace kavrel::core
