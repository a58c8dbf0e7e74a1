// Test fixtures that run the program on the headless platform: a fresh analysis state,
// a private program directory and, for HeadlessTest, a main window model as `hwnd`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/window.h"

namespace kavrel::testing {

// The headless platform installed, a fresh analysis state and program directory; the
// main window, once a test has one, is destroyed at the end.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the test's own directory and returns its path.
    std::filesystem::path writeFile(const std::string& name, const std::string& content);
    std::string readFile(const std::filesystem::path& path);
    // The boxes shown so far as "Caption: text" lines.
    std::vector<std::string> shownBoxes() const;

    platform::headless::HeadlessPlatform ui;
    platform::Window* main = nullptr;
    std::filesystem::path dir;  // also the program directory
};

// PlatformTest with a main window model as `hwnd` whose procedure only records messages.
class HeadlessTest : public PlatformTest {
  public:
    // Messages the main window model received (UM_NOMEMORY, destruction, ...).
    static std::vector<unsigned>& mainMessages();

  protected:
    void SetUp() override;
};

// The result texts a test run leaves in the analysis state: the three entry lists, then
// the counts, the Tsur test's texts and the observation count.
std::vector<std::string> resultBuffers();

}  // namespace kavrel::testing
