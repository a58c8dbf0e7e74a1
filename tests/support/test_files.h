// Files and records the test fixtures share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace kavrel::testing {

// This test process's own directory, removed when the process ends.
std::filesystem::path processTestDirectory();
// A new empty directory for the running test, named after it, inside the process's own.
std::filesystem::path freshTestDirectory();
std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name,
                                const std::string& content);
std::string readFile(const std::filesystem::path& path);
// A Method 1 file of n observations of two goods whose prices and quantities are small
// whole numbers, so that every expenditure is exact; chains of direct relations make its
// closure relate more pairs than its direct relation does.
std::string wholeNumberData(int n);
// The boxes shown so far as "Caption: text" lines.
std::vector<std::string> boxLines(const platform::headless::HeadlessPlatform& ui);

}  // namespace kavrel::testing
