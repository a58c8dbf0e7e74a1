#include "core/text_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/thread_count.h"
#include "tests/support/test_files.h"

namespace kavrel::core {
namespace {

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::freshTestDirectory(); }
    std::filesystem::path write(const std::string& content) {
        return testing::writeFile(dir, "in.txt", content);
    }
    std::string read(const std::filesystem::path& path) { return testing::readFile(path); }
    std::filesystem::path dir;
};

TEST_F(TextFileTest, ReadsPiecesUpToALineFeed) {
    LineReader reader(write("ab\r\ncdef\nlast"));
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.next(100), "ab\n");
    EXPECT_EQ(reader.next(3), "cde");
    EXPECT_EQ(reader.next(3), "f\n");
    EXPECT_EQ(reader.next(100), "last");
    EXPECT_EQ(reader.next(100), std::nullopt);
}

TEST_F(TextFileTest, KeepsALoneCarriageReturn) {
    LineReader reader(write("a\rb\n"));
    EXPECT_EQ(reader.next(100), "a\rb\n");
}

// The pieces as one character at a time makes them: CR LF read as one line feed, each
// piece ending after `limit` characters or a line feed.
std::vector<std::string> piecesOneByOne(const std::string& text, std::size_t limit) {
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at++];
        if (c == '\r' && at < text.size() && text[at] == '\n')
            c = text[at++];
        piece += c;
        if (c == '\n' || piece.size() == limit)
            pieces.push_back(std::exchange(piece, {}));
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Long texts of lines, lone CRs and CR LFs, some of them across the reader's 64 KB
// buffer, in pieces of several limits.
TEST_F(TextFileTest, PiecesAreThoseOfACharacterAtATime) {
    std::mt19937 random(12);
    const char kinds[] = {'a', 'b', ' ', '\r', '\n'};
    std::uniform_int_distribution<int> kind(0, 9);
    for (int round = 0; round < 4; ++round) {
        std::string text;
        while (text.size() < (1u << 17) + 3) {
            const int k = kind(random);
            text += k < 5 ? 'x' : kinds[k - 5];
        }
        // A CR LF split by the buffer's edge, and a lone CR at it.
        text[(1 << 16) - 1] = '\r';
        text[1 << 16] = round % 2 == 0 ? '\n' : 'y';
        const std::filesystem::path path = write(text);
        for (std::size_t limit : {1u, 2u, 7u, 80u, 100000u}) {
            LineReader reader(path);
            std::vector<std::string> pieces;
            while (std::optional<std::string> piece = reader.next(limit))
                pieces.push_back(*piece);
            EXPECT_EQ(pieces, piecesOneByOne(text, limit))
                << "round " << round << ", limit " << limit;
        }
    }
}

TEST_F(TextFileTest, OnlyARegularFileIsOpen) {
    // A pipe would block the opening and a device never end: neither is opened at all.
    const std::filesystem::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path :
         {dir / "missing.txt", dir, fifo, std::filesystem::path("/dev/zero")}) {
        LineReader reader(path);
        EXPECT_FALSE(reader.isOpen()) << path;
        EXPECT_EQ(reader.next(10), std::nullopt);
    }
}

TEST_F(TextFileTest, AReadErrorEndsThePiecesAndIsReported) {
    // The memory of a process reads as a regular file whose first bytes are not mapped:
    // its first read fails (EIO) instead of ending the file.
    LineReader failing("/proc/self/mem");
    ASSERT_TRUE(failing.isOpen());
    EXPECT_EQ(failing.next(10), std::nullopt);
    EXPECT_TRUE(failing.failed());
    // The end of a file is no failure.
    LineReader whole(write("one line\n"));
    EXPECT_EQ(whole.next(100), "one line\n");
    EXPECT_EQ(whole.next(100), std::nullopt);
    EXPECT_FALSE(whole.failed());
}

TEST_F(TextFileTest, ReplacesTheFileWithCrLfLines) {
    std::filesystem::path target = dir / "out.txt";
    std::ofstream(target) << "an older and much longer content that must go";
    ASSERT_TRUE(replaceTextFile(target, "one\ntwo\n\nthree"));
    EXPECT_EQ(read(target), "one\r\ntwo\r\n\r\nthree");
    // Nothing but the target is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// Pieces of every size, some far larger than what is turned into CR LF at once, come out
// whole and in order, each line feed as CR LF and nothing else changed.
TEST_F(TextFileTest, LargePiecesComeOutWithCrLfInOrder) {
    std::string large;
    for (int k = 0; large.size() < (21u << 20); ++k)
        large += std::to_string(k) + (k % 7 == 0 ? "\n\n" : k % 5 == 0 ? "\r\n" : "\n");
    const std::vector<std::string> pieces = {
        "head\n", large, "", "\n", std::string(9, 'x'), large.substr(0, (4u << 20) + 3), "tail"};
    std::string expected;
    for (const std::string& piece : pieces)
        for (char c : piece)
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Written on the calling thread alone, and on a thread of its own while more is made.
    for (std::size_t threads : {1, 4}) {
        setThreadCount(threads);
        const std::filesystem::path target = dir / "large.txt";
        ASSERT_TRUE(replaceTextFile(target, [&](const TextPieces& emit) {
            for (const std::string& piece : pieces)
                emit(piece);
        }));
        const std::string written = read(target);
        ASSERT_EQ(written.size(), expected.size()) << threads;
        EXPECT_TRUE(written == expected) << threads;
    }
    setThreadCount(0);
}

TEST_F(TextFileTest, TheNewFileHasTheUsualPermissionsAndTheUmaskStays) {
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const mode_t before = umask(mask);
        const std::filesystem::path target = dir / ("out" + std::to_string(mask) + ".txt");
        ASSERT_TRUE(replaceTextFile(target, "x"));
        EXPECT_EQ(umask(before), mask);
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

// A file replaced keeps its permissions, whatever the umask would give a new one.
TEST_F(TextFileTest, AFileReplacedKeepsItsPermissions) {
    const mode_t before = umask(022);
    for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0400}, mode_t{0755}}) {
        const std::filesystem::path target = dir / ("kept" + std::to_string(mode) + ".txt");
        ASSERT_TRUE(replaceTextFile(target, "old"));
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        ASSERT_TRUE(replaceTextFile(target, "new"));
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(read(target), "new");
    }
    umask(before);
}

TEST_F(TextFileTest, AWriterThatThrowsLeavesTheTargetAsItWas) {
    const std::filesystem::path target = write("the old results");
    EXPECT_THROW(replaceTextFile(target,
                                 [](const TextPieces& emit) {
                                     // Enough to be on its way to the file meanwhile.
                                     emit(std::string(9u << 20, 'y'));
                                     throw std::bad_alloc();
                                 }),
                 std::bad_alloc);
    EXPECT_EQ(read(target), "the old results");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(TextFileTest, FailsWhenTheDirectoryIsMissing) {
    EXPECT_FALSE(replaceTextFile(dir / "nowhere" / "out.txt", "x"));
}

}  // namespace
}  // namespace kavrel::core
