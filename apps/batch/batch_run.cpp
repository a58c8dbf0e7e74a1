#include "apps/batch/batch_run.h"

#include "apps/batch/panel_report.h"
#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/user.h"
#include "platform/services.h"
#include "shell/resources/info_dialog.h"
#include "shell/resources/main_window.h"
#include "shell/startup.h"

namespace kavrel::batch {

namespace headless = platform::headless;
namespace user = headless::user;
namespace ids = resources::mainwin;

namespace {

// The description typed into the data description dialog, then OK. A refused
// description leaves the dialog open; the script then ends and the dialog is cancelled.
headless::Script describe(const BatchOptions& o) {
    namespace info = resources::info;
    return {user::clickStep(info::kSkip0 + o.skip),
            user::clickStep(o.method == 1 ? info::kMethod1 : info::kMethod2),
            user::typeStep(info::kPriceRows, o.rows),
            user::typeStep(info::kPriceColumns, o.goods),
            user::typeStep(info::kQuantityRows, o.rows),
            user::typeStep(info::kQuantityColumns, o.goods),
            user::clickStep(info::kOk)};
}

class Run {
  public:
    Run(const BatchOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out) {
        platform::install(&ui_);
        ui_.onBox([&err](const headless::ShownBox& box) {
            err << box.caption << ": " << box.text << '\n';
        });
        if (options.out)
            core::setProgramDirectory(*options.out);
    }
    ~Run() {
        platform::reapDestroyedWindows();
        core::hwnd = nullptr;
        platform::install(nullptr);
    }

    int operator()() {
        main_ = shell::startProgram();
        if (!main_)
            return kExitFailure;
        ui_.pump();
        if (!open())
            return end(kExitFailure);
        press(ids::kBegin);
        if (ended())
            return end(kExitFailure);
        press(ids::kSave);
        bool saved = !main_->item(ids::kSave).enabled();
        PanelTexts panel = readPanel(*main_, core::state().iter);
        if (options_.json)
            printJson(out_, panel);
        else
            printText(out_, panel);
        return end(saved ? kExitWritten : kExitFailure);
    }

  private:
    bool open() {
        ui_.pickNext(options_.dataFile);
        ui_.scriptDialog(resources::InfoTemplate().name, describe(options_));
        press(ids::kOpen);
        return !ended() && !core::state().szFile.empty();
    }

    void press(int id) {
        user::click(*main_, id);
        ui_.pump();
    }

    bool ended() const { return ui_.quitPosted() || main_->destroyed(); }

    // Closes the program: with the Close button, whose save question is answered Yes;
    // after a failed save, with the window menu, so that a save that just failed is not
    // tried again.
    int end(int status) {
        if (!ended()) {
            if (main_->item(ids::kSave).enabled())
                main_->send(platform::msg::kClose);
            else
                press(ids::kClose);
        }
        ui_.pump();
        return status;
    }

    const BatchOptions& options_;
    std::ostream& out_;
    headless::HeadlessPlatform ui_;
    platform::Window* main_ = nullptr;
};

}  // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    return Run(options, out, err)();
}

}  // namespace kavrel::batch
