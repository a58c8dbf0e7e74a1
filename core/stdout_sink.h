// Standard output written the checked way: in large blocks with write(2), every failure
// kept as a value. A full disk (ENOSPC, /dev/full), a closed standard output (EBADF) or a
// reader that has gone (EPIPE) is then known to the program, which can say so and exit
// with a failure instead of losing its output quietly. Not for sharing among threads.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::core {

class StdoutSink {
  public:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;

    // A sink for the descriptor `fd` (standard output unless told), which stays open and
    // stays the caller's. From the first sink on, SIGPIPE is ignored program-wide: a
    // reader that has gone is the failure EPIPE, not the end of the program. A descriptor
    // that is closed (or open only for reading) fails at once; a closed one is then taken
    // by /dev/null, so that no file the program opens later becomes its output. Make the
    // sink for standard output before the program opens any file.
    explicit StdoutSink(int fd = STDOUT_FILENO);
    // Sends what is held; a failure then is lost: call finish() first.
    ~StdoutSink();
    StdoutSink(const StdoutSink&) = delete;
    StdoutSink& operator=(const StdoutSink&) = delete;

    // Adds `text`; each full block goes out at once. After a failure nothing goes out.
    void write(std::string_view text);
    // Sends what is held. False once anything has failed.
    bool flush();
    // Sends what is held, and for a regular file asks the system to keep it (fsync): true
    // when every byte written reached the descriptor.
    bool finish();

    bool ok() const { return error_ == 0; }
    // The errno of the first failure, 0 when there was none.
    int error() const { return error_; }
    // The system's words for it ("No space left on device"); empty when there was none.
    std::string errorText() const;

  private:
    bool send(const char* data, std::size_t size);

    int fd_;
    int error_ = 0;
    std::vector<char> held_;
};

// Whether descriptors `a` and `b` write to different places (files, pipes, terminals): the
// order of what each of them takes can then be seen by no one. False when either cannot
// be told.
bool descriptorsApart(int a, int b);

// A stream buffer over a sink, for code that writes to a std::ostream: the stream's
// flush (pubsync) fails when the sink has failed. The sink must outlive it.
class SinkBuffer : public std::streambuf {
  public:
    explicit SinkBuffer(StdoutSink& sink) : sink_(sink) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

  private:
    StdoutSink& sink_;
};

}  // namespace kavrel::core
