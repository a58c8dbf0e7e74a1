// Runs the whole program on the headless platform: the real main window procedure, the
// real commands, scripted users in the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/user.h"
#include "platform/window.h"
#include "tests/support/headless_fixture.h"

namespace kavrel::testing {

class ProgramTest : public PlatformTest {
  protected:
    // Starts the program; the main window, or nullptr when start-up failed.
    platform::Window* start();
    // Presses a button of the main window as a user does, then lets posted messages arrive.
    void press(int id);
    // Open with this file, described as given (OK pressed at the end).
    void openDescribed(const std::filesystem::path& file, int skip, int method,
                       const std::string& rows, const std::string& goods);
    bool enabled(int id) const;
    std::string field(int id) const;
    std::vector<std::string> list(int id) const;
};

// A Method 1 file of three observations and three goods whose expenditure matrix is
// rows (10, 8, 20), (9, 10, 20), (20, 20, 10): each observation buys one unit of its own
// good, so E(i, j) is observation i's price of good j. Observations 1 and 2 violate
// WARP and GARP; the efficiencies become 0.8 and 0.9 after one adjustment pass.
inline constexpr const char* kThreeObservations =
    "1 10 8 20 1 0 0\n"
    "2 9 10 20 0 1 0\n"
    "3 20 20 10 0 0 1\n";

}  // namespace kavrel::testing
