#include "tests/shell/shell_fixture.h"

#include <fstream>
#include <sstream>

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "shell/resources/info_dialog.h"
#include "shell/resources/main_window.h"
#include "shell/startup.h"

namespace kavrel::testing {

namespace user = platform::headless::user;

void ProgramTest::SetUp() {
    platform::install(&ui);
    core::state() = core::AnalysisState{};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / "kavrel-tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    core::setProgramDirectory(dir);
}

void ProgramTest::TearDown() {
    if (main && !main->destroyed()) platform::destroyWindow(*main);
    platform::reapDestroyedWindows();
    core::hwnd = nullptr;
    core::setProgramDirectory({});
    core::state() = core::AnalysisState{};
    platform::install(nullptr);
    std::filesystem::remove_all(dir);
}

platform::Window* ProgramTest::start() {
    main = shell::startProgram();
    ui.pump();
    return main;
}

void ProgramTest::press(int id) {
    user::click(*main, id);
    ui.pump();
}

void ProgramTest::openDescribed(const std::filesystem::path& file, int skip, int method,
                                const std::string& rows, const std::string& goods) {
    namespace info = resources::info;
    ui.pickNext(file.string());
    ui.scriptDialog("Info", {user::clickStep(info::kSkip0 + skip),
                             user::clickStep(method == 1 ? info::kMethod1 : info::kMethod2),
                             user::typeStep(info::kPriceRows, rows),
                             user::typeStep(info::kPriceColumns, goods),
                             user::typeStep(info::kQuantityRows, rows),
                             user::typeStep(info::kQuantityColumns, goods),
                             user::clickStep(info::kOk)});
    press(resources::mainwin::kOpen);
}

std::filesystem::path ProgramTest::writeFile(const std::string& name, const std::string& content) {
    std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ProgramTest::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ProgramTest::shownBoxes() const {
    std::vector<std::string> lines;
    for (const auto& box : ui.boxes()) lines.push_back(box.caption + ": " + box.text);
    return lines;
}

bool ProgramTest::enabled(int id) const { return main->item(id).enabled(); }
std::string ProgramTest::field(int id) const { return main->item(id).text(); }
std::vector<std::string> ProgramTest::list(int id) const { return main->item(id).items(); }

}  // namespace kavrel::testing
