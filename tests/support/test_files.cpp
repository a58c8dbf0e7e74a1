#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavrel::testing {

namespace {

// One directory of this test process's own, made on first use and removed at its end,
// so that test trees run at the same time never share a name.
class ProcessDirectory {
  public:
    const std::filesystem::path& path() {
        if (path_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "kavrel-tests-XXXXXX");
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a test directory under " + pattern);
            path_ = pattern;
        }
        return path_;
    }
    ~ProcessDirectory() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }

  private:
    std::filesystem::path path_;
};

}  // namespace

std::filesystem::path processTestDirectory() {
    static ProcessDirectory directory;
    return directory.path();
}

std::filesystem::path freshTestDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/' || c == '<' || c == '>' || c == ' ')
            c = '_';
    std::filesystem::path dir = processTestDirectory() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name,
                                const std::string& content) {
    std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> boxLines(const platform::headless::HeadlessPlatform& ui) {
    std::vector<std::string> lines;
    for (const auto& box : ui.boxes())
        lines.push_back(box.caption + ": " + box.text);
    return lines;
}

std::string wholeNumberData(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + " " + std::to_string(1 + i * 7 % 13) + " " +
                std::to_string(2 + i * 3 % 5) + " " + std::to_string(1 + i * 5 % 11) + " " +
                std::to_string(1 + i % 4) + "\n";
    return text;
}

}  // namespace kavrel::testing
