// Text files as the program reads and writes them: lines end with CR LF on disk and with
// a line feed inside the program, on every platform.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::core {

// Reads a file in pieces the way a fixed-size line buffer does: each piece is at most
// `limit` characters, up to and including a line feed. CR LF reads as one line feed.
class LineReader {
  public:
    explicit LineReader(const std::filesystem::path& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False when the file could not be opened or is no regular file: a directory, a pipe,
    // a device (which would read as empty, block, or never end).
    bool isOpen() const { return file_ != nullptr; }
    // The next piece, or nothing at the end of the file or after a read error.
    std::optional<std::string> next(std::size_t limit);
    // True once a read has failed: what was read before it is not the whole file.
    bool failed() const { return failed_; }

  private:
    int get();
    int peek();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
};

// Writes all of `size` bytes to the descriptor, again after an interruption; false on
// any failure (errno says which).
bool writeAll(int fd, const char* data, std::size_t size);

// Drops one line feed (and nothing else) from the end of a piece.
std::string withoutLineEnd(std::string piece);

// Replaces the file with `content`, every line feed written as CR LF. The text goes to a
// temporary file beside the target (core/side_file.h), which is checked, closed and only
// then renamed over the target: the target is never left half written. The new file has
// the permissions of any new file of its directory. False when any step failed; the
// target is then as it was. Safe to call on several threads at once.
bool replaceTextFile(const std::filesystem::path& target, const std::string& content);

// The same for a text too large to hold twice: `write` hands it over piece by piece
// through the function it is given, and every piece goes to the file as it comes. What
// `write` throws is thrown on, with the temporary file removed and the target as it was.
using TextPieces = std::function<void(std::string_view piece)>;
bool replaceTextFile(const std::filesystem::path& target,
                     const std::function<void(const TextPieces& emit)>& write);

}  // namespace kavrel::core
