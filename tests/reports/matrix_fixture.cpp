#include "tests/reports/matrix_fixture.h"

#include <algorithm>
#include <csignal>
#include <utility>

#include "analysis/tsur.h"
#include "core/analysis_state.h"
#include "data/reader.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "reports/matrix_viewer.h"
#include "reports/test_run.h"
#include "resources/matrix_dialog.h"

namespace kavrel::testing {

namespace ids = resources::matrix;

void MatrixTest::load(const std::string& content, int skip, int rows, int goods) {
    // What Open does before the description dialog.
    core::ResetVars();
    core::deleteMatrices();
    core::AnalysisState& s = core::state();
    s.szFile = writeFile("data.txt", content).string();
    s.LinesSkip = static_cast<std::int16_t>(skip);
    s.Method = 1;
    s.rows = static_cast<std::int16_t>(rows);
    s.columnsP = s.columnsQ = static_cast<std::int16_t>(goods);
    data::ReadData(*main);
    ASSERT_EQ(s.NumObs, rows);
}

void MatrixTest::runTests() {
    reports::StartRun();
    reports::ComputeWARP();
    reports::ComputeGARP();
    reports::ComputeTSUR();
}

std::intptr_t MatrixTest::openViewer(platform::headless::Script script) {
    script.push_back(platform::headless::user::clickStep(ids::kOk));
    ui.scriptDialog(resources::MatrixTemplate().name, std::move(script));
    return platform::runModalDialog(resources::MatrixTemplate(), main, reports::MATRIXPROC);
}

std::vector<ViewerSeen> MatrixTest::seeViews(const std::vector<int>& buttons) {
    platform::headless::Script script;
    std::vector<ViewerSeen> seen;
    for (int button : buttons) {
        script.push_back(platform::headless::user::clickStep(button));
        script.push_back(look(seen));
    }
    openViewer(script);
    return seen;
}

platform::headless::Step MatrixTest::look(std::vector<ViewerSeen>& log) {
    return [&log](platform::Window& dialog) {
        const platform::Control& list = dialog.item(ids::kList);
        ViewerSeen seen;
        seen.lines = platform::entryTexts(list.items());
        for (std::size_t k = 0; k < list.count(); ++k)
            seen.marked.push_back(list.isItemSelected(k));
        seen.title = dialog.item(ids::kTitle).text();
        seen.path = dialog.item(ids::kPath).text();
        seen.extent = list.horizontalExtent();
        log.push_back(std::move(seen));
    };
}

std::vector<std::string> MatrixTest::filesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace kavrel::testing
