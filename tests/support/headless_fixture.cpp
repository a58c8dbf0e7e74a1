#include "tests/support/headless_fixture.h"

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "resources/main_window.h"
#include "tests/support/program_session.h"
#include "tests/support/test_files.h"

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

void PlatformTest::SetUp() {
    platform::install(&ui);
    core::state() = core::AnalysisState{};
    dir = freshTestDirectory();
    core::setProgramDirectory(dir);
}

void HeadlessTest::SetUp() {
    PlatformTest::SetUp();
    main = platform::createMainWindow(resources::MainWindowTemplate(), recordingProcedure);
    core::hwnd = main;
    mainMessages().clear();
}

void PlatformTest::TearDown() {
    endProgramSession(main);
    platform::install(nullptr);
    std::filesystem::remove_all(dir);
}

std::filesystem::path PlatformTest::writeFile(const std::string& name, const std::string& content) {
    return testing::writeFile(dir, name, content);
}

std::string PlatformTest::readFile(const std::filesystem::path& path) {
    return testing::readFile(path);
}

std::vector<std::string> PlatformTest::shownBoxes() const {
    return boxLines(ui);
}

std::vector<std::string> resultBuffers() {
    const core::AnalysisState& s = core::state();
    return {s.WarpVioIJBuff.text(),
            s.WarpVioJIBuff.text(),
            s.GarpVioBuff.text(),
            s.WarpNum,
            s.GarpNum,
            s.AboveDiagonal,
            s.BelowDiagonal,
            s.rhoBuff,
            s.sigma1Buff,
            s.sigma5Buff,
            s.chisquare1Buff,
            s.chisquare5Buff,
            s.TsurVarBuff,
            s.NumObsBuff};
}

}  // namespace kavrel::testing
