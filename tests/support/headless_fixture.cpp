#include "tests/support/headless_fixture.h"

#include <fstream>
#include <sstream>

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "shell/resources/main_window.h"

namespace kavrel::testing {
namespace {

std::intptr_t recordingProcedure(platform::Window&, unsigned message, std::uintptr_t,
                                 std::intptr_t) {
    HeadlessTest::mainMessages().push_back(message);
    return 0;
}

}  // namespace

std::vector<unsigned>& HeadlessTest::mainMessages() {
    static std::vector<unsigned> messages;
    return messages;
}

void HeadlessTest::SetUp() {
    platform::install(&ui);
    core::state() = core::AnalysisState{};
    mainMessages().clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/' || c == '<' || c == '>' || c == ' ') c = '_';
    dir = std::filesystem::temp_directory_path() / "kavrel-tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    core::setProgramDirectory(dir);
    main = platform::createMainWindow(resources::MainWindowTemplate(), recordingProcedure);
    core::hwnd = main;
    mainMessages().clear();
}

void HeadlessTest::TearDown() {
    if (main && !main->destroyed()) platform::destroyWindow(*main);
    platform::reapDestroyedWindows();
    core::hwnd = nullptr;
    core::setProgramDirectory({});
    core::state() = core::AnalysisState{};
    platform::install(nullptr);
    std::filesystem::remove_all(dir);
}

std::filesystem::path HeadlessTest::writeFile(const std::string& name, const std::string& content) {
    std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string HeadlessTest::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> HeadlessTest::shownBoxes() const {
    std::vector<std::string> lines;
    for (const auto& box : ui.boxes()) lines.push_back(box.caption + ": " + box.text);
    return lines;
}

}  // namespace kavrel::testing
