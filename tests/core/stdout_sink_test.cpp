#include "core/stdout_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <thread>

#include "tests/support/test_files.h"

namespace kavrel::core {
namespace {

// Writes `pieces` to a sink and finishes it; its error.
int sinkError(int fd, const std::vector<std::string>& pieces) {
    StdoutSink sink(fd);
    for (const std::string& piece : pieces)
        sink.write(piece);
    sink.finish();
    return sink.error();
}

TEST(StdoutSink, EveryByteReachesAFileWhateverThePiecesAre) {
    const std::filesystem::path dir = testing::freshTestDirectory();
    const std::size_t block = StdoutSink::kBlock;
    const std::vector<std::vector<std::size_t>> cases = {
        {}, {1}, {block - 1, 1}, {block}, {block - 1, 2, block * 3 + 5}, {7, block * 2, 1, 0, 9}};
    for (const auto& sizes : cases) {
        const std::filesystem::path path = dir / "out.txt";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        std::vector<std::string> pieces;
        std::string whole;
        for (std::size_t size : sizes) {
            std::string piece;
            for (std::size_t k = 0; k < size; ++k)
                piece += static_cast<char>('a' + (whole.size() + k) % 23);
            whole += piece;
            pieces.push_back(piece);
        }
        EXPECT_EQ(sinkError(fd, pieces), 0);
        close(fd);
        EXPECT_EQ(testing::readFile(path), whole) << sizes.size() << " pieces";
    }
}

TEST(StdoutSink, AFullDiskIsAFailure) {
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sinkError(fd, {"short"}), ENOSPC);  // even what waited for the finish
    EXPECT_EQ(sinkError(fd, {std::string(StdoutSink::kBlock * 2, 'x'), "more"}), ENOSPC);
    close(fd);
}

TEST(StdoutSink, AReaderThatHasGoneIsAFailureAndTheProgramGoesOn) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    StdoutSink sink(ends[1]);
    sink.write("lost");
    EXPECT_FALSE(sink.finish());
    EXPECT_EQ(sink.error(), EPIPE);
    EXPECT_EQ(sink.errorText(), "Broken pipe");
    close(ends[1]);
}

TEST(StdoutSink, AClosedDescriptorFailsAtOnceAndIsHeldByDevNull) {
    const int fd = dup(STDERR_FILENO);
    ASSERT_GE(fd, 0);
    close(fd);
    StdoutSink sink(fd);
    EXPECT_EQ(sink.error(), EBADF);
    EXPECT_FALSE(sink.finish());
    // The number is taken: the next file opened gets another one.
    EXPECT_GE(fcntl(fd, F_GETFD), 0);
    const int next = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_NE(next, fd);
    close(next);
    close(fd);
    // Open only for reading: no byte could go out.
    const int reading = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(sinkError(reading, {"x"}), EBADF);
    close(reading);
}

TEST(StdoutSink, ANonBlockingPipeTakesEverythingFromASlowReader) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string whole(StdoutSink::kBlock * 8 + 3, 'z');
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) {
            read.append(buffer, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    EXPECT_EQ(sinkError(ends[1], {whole}), 0);
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(read, whole);
}

TEST(StdoutSink, AStreamOverTheSinkFailsWithIt) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    StdoutSink sink(full);
    SinkBuffer buffer(sink);
    std::ostream out(&buffer);
    out << "results " << 42 << '\n';
    EXPECT_TRUE(out.good());  // held, not yet sent
    out.flush();
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(sink.error(), ENOSPC);
    close(full);
}

// Two descriptors are apart only when they lead to different files, pipes or terminals.
TEST(StdoutSink, DescriptorsAreApartWhenTheyLeadToDifferentPlaces) {
    const std::filesystem::path dir = testing::freshTestDirectory();
    const int one = open((dir / "one").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int other = open((dir / "other").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int again = open((dir / "one").c_str(), O_WRONLY | O_CLOEXEC);
    const int copy = dup(one);
    ASSERT_TRUE(one >= 0 && other >= 0 && again >= 0 && copy >= 0);
    EXPECT_TRUE(descriptorsApart(one, other));
    EXPECT_FALSE(descriptorsApart(one, one));
    EXPECT_FALSE(descriptorsApart(one, copy));
    EXPECT_FALSE(descriptorsApart(one, again));  // the same file, opened twice
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_TRUE(descriptorsApart(ends[1], one));
    EXPECT_FALSE(descriptorsApart(ends[0], ends[1]));  // one pipe
    for (int fd : {one, other, again, copy, ends[0], ends[1]})
        close(fd);
    EXPECT_FALSE(descriptorsApart(one, other));  // closed: cannot be told
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavrel::core
