// The matrix viewer worked by a scripted user, on data read by the real reader (and, where
// a test needs results, tested by the real tests).
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::testing {

// Three observations of three goods; each buys one unit of its own good, so E(i, j) is
// observation i's price of good j: rows (10, 8, 20), (9, 10, 20), (20, 20, 10).
// Observations 1 and 2 violate WARP and GARP; their efficiencies become 0.8 and 0.9.
inline constexpr const char* kThreeObservations =
    "1 10 8 20 1 0 0\n"
    "2 9 10 20 0 1 0\n"
    "3 20 20 10 0 0 1\n";

// What the viewer showed at one step of a script.
struct ViewerSeen {
    std::vector<std::string> lines;
    std::vector<bool> marked;
    std::string title;
    std::string path;
    int extent = 0;
};

class MatrixTest : public HeadlessTest {
  protected:
    // Writes data.txt and reads it as a Method 1 file of `rows` observations and `goods`
    // goods after `skip` header lines, as the description dialog's OK does.
    void load(const std::string& content, int skip, int rows, int goods);
    // The three tests in the order Begin runs them.
    void runTests();
    // Opens the viewer, lets the user work it with `script`, then presses OK. Returns the
    // dialog's result.
    std::intptr_t openViewer(platform::headless::Script script);
    // A step that records what the viewer shows into `log`.
    static platform::headless::Step look(std::vector<ViewerSeen>& log);
    // Opens the viewer, presses each of `buttons` in turn and records each view.
    std::vector<ViewerSeen> seeViews(const std::vector<int>& buttons);
    // The confirmation or error text for a file of the test's directory.
    std::string inDir(const std::string& name) const { return (dir / name).string(); }
    // The names of the files in the test's directory.
    std::vector<std::string> filesInDir() const;
};

// Lowers the size a process may write, so that writes fail; restored on destruction.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace kavrel::testing
