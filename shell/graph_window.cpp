#include "shell/graph_window.h"

#include "core/analysis_state.h"
#include "pictures/state_pictures.h"
#include "platform/services.h"
#include "shell/commands.h"

namespace kavrel::shell {

namespace {

// The data file's name without its directories.
std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

core::Outcome ShowGraph(platform::Window& window) {
    const core::AnalysisState& s = core::state();
    if (s.szFile.empty()) {
        platform::beep();
        platform::messageBox(&window, kLoadBeforeGraph, kSelectDataFileCaption,
                             platform::Icon::Information);
        return core::Outcome::refused(kLoadBeforeGraph);
    }
    pictures::Picture picture =
        pictures::pictureOfState(pictures::PictureKind::Graph, fileName(s.szFile));
    if (!picture.error.empty()) {
        platform::messageBox(&window, "The picture cannot be drawn: " + picture.error + ".",
                             kGraphCaption, platform::Icon::Exclamation);
        return core::Outcome::failed(picture.error);
    }
    platform::showPicture(&window, picture.scene);
    return core::Outcome::done();
}

}  // namespace kavrel::shell
