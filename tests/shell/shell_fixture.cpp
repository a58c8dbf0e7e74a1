#include "tests/shell/shell_fixture.h"

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "shell/resources/info_dialog.h"
#include "shell/resources/main_window.h"
#include "shell/startup.h"
#include "tests/support/test_files.h"

namespace kavrel::testing {

namespace user = platform::headless::user;

void ProgramTest::SetUp() {
    platform::install(&ui);
    core::state() = core::AnalysisState{};
    dir = freshTestDirectory();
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
    return testing::writeFile(dir, name, content);
}

std::string ProgramTest::readFile(const std::filesystem::path& path) {
    return testing::readFile(path);
}

std::vector<std::string> ProgramTest::shownBoxes() const { return boxLines(ui); }

bool ProgramTest::enabled(int id) const { return main->item(id).enabled(); }
std::string ProgramTest::field(int id) const { return main->item(id).text(); }
std::vector<std::string> ProgramTest::list(int id) const { return main->item(id).items(); }

}  // namespace kavrel::testing
