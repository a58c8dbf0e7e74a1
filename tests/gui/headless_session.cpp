#include "tests/gui/headless_session.h"

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "tests/support/program_session.h"

namespace kavrel::testing::gui {
namespace {

namespace user = platform::headless::user;
using platform::Window;

void take(Window& window, const Act& act, Session& session) {
    switch (act.kind) {
        case Act::Click:
            user::click(window, act.id);
            break;
        case Act::Type:
            user::type(window, act.id, act.text);
            break;
        case Act::Focus:
            user::focus(window, act.id);
            break;
        case Act::Escape:
            user::escape(window);
            break;
        case Act::Look:
            session.log.push_back(describeModel(window));
            break;
        case Act::Picture:
            break;
    }
}

// A scripted dialog's steps; its looks write into the session.
platform::headless::Script scriptOf(const Modal& modal, Session& session) {
    platform::headless::Script script;
    for (const Act& act : modal.acts)
        script.push_back([act, &session](Window& dialog) { take(dialog, act, session); });
    return script;
}

}  // namespace

Session runHeadless(const Scenario& scenario, const std::filesystem::path& programDirectory) {
    Session session;
    platform::headless::HeadlessPlatform ui;
    ui.onBox([&session](const platform::headless::ShownBox& box) {
        session.log.push_back(describeBox(box.icon, box.caption, box.text));
    });
    platform::install(&ui);
    core::state() = core::AnalysisState{};
    shell::setTableOpen(shell::TableOpen::ChooseColumns);  // as the desktop program
    core::setProgramDirectory(programDirectory);
    shell::startProgram();
    ui.pump();
    for (const Action& action : scenario) {
        for (const Modal& modal : action.modals) {
            if (modal.kind == Modal::PickFile)
                ui.pickNext(modal.file.string());
            else if (modal.kind == Modal::Box)
                ui.answerNext(modal.answer);
            else if (modal.kind == Modal::Dialog)
                ui.scriptDialog(modal.templateName, scriptOf(modal, session));
        }
        if (Window* window = programWindow(action.window))
            take(*window, action.act, session);
        ui.pump();
    }
    endProgramSession(core::hwnd);
    shell::setTableOpen(shell::TableOpen::Describe);
    platform::install(nullptr);
    return session;
}

}  // namespace kavrel::testing::gui
