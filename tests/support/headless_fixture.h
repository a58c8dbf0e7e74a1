// A test fixture that runs the program on the headless platform: a fresh analysis state,
// a main window model as `hwnd`, and a private program directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/window.h"

namespace kavrel::testing {

class HeadlessTest : public ::testing::Test {
public:
    // Messages the main window model received (UM_NOMEMORY, destruction, ...).
    static std::vector<unsigned>& mainMessages();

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

}  // namespace kavrel::testing
