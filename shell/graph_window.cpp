#include "shell/graph_window.h"

#include <filesystem>
#include <string>

#include "core/analysis_state.h"
#include "pictures/picture_file.h"
#include "pictures/state_pictures.h"
#include "platform/services.h"
#include "shell/commands.h"

namespace kavrel::shell {

namespace {

// A page of the state's picture of that kind, drawn when it is first looked at, from the
// data the window was opened on: once they have changed, the page says so instead.
platform::PicturePage page(const char* name, pictures::PictureKind kind,
                           const std::string& source) {
    const core::AnalysisState& s = core::state();
    const core::ExpenditureMark over = core::expenditureMark(s);
    const std::string file = s.szFile;
    return {
        name, [=](std::string& error) {
            const core::AnalysisState& now = core::state();
            if (core::expenditureMark(now) != over || now.szFile != file) {
                error = kDataChanged;
                return platform::Scene{};
            }
            pictures::Picture picture;
            const platform::WorkEnd end = platform::runWork(
                nullptr, kDrawingTitle + std::string(name), [&](platform::WorkProgress& progress) {
                    picture = pictures::pictureOfState(kind, source, {}, &progress.cancelFlag());
                });
            if (end == platform::WorkEnd::Cancelled) {
                error = kDrawingCancelled;
                return platform::Scene{};
            }
            error = picture.error;
            return picture.scene;
        }};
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
    const std::string source = std::filesystem::path(s.szFile).filename().string();
    using pictures::PictureKind;
    std::vector<platform::PicturePage> pages{
        page("Graph", PictureKind::Graph, source),
        page("Matrix", PictureKind::Matrix, source),
        page("Efficiencies", PictureKind::Efficiencies, source),
        page("Power", PictureKind::Power, source),
    };
    platform::showPictures(&window, "Revealed preferences: " + source, std::move(pages),
                           pictures::savePicture);
    return core::Outcome::done();
}

}  // namespace kavrel::shell
