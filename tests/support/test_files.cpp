#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kavrel::testing {

std::filesystem::path freshTestDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/' || c == '<' || c == '>' || c == ' ')
            c = '_';
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kavrel-tests" / name;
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

}  // namespace kavrel::testing
