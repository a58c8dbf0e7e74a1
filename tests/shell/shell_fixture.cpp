#include "tests/shell/shell_fixture.h"

#include "platform/services.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "shell/startup.h"

namespace kavrel::testing {

namespace user = platform::headless::user;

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
    ui.scriptDialog(
        "Info", {user::clickStep(info::kSkip0 + skip),
                 user::clickStep(method == 1 ? info::kMethod1 : info::kMethod2),
                 user::typeStep(info::kPriceRows, rows), user::typeStep(info::kPriceColumns, goods),
                 user::typeStep(info::kQuantityRows, rows),
                 user::typeStep(info::kQuantityColumns, goods), user::clickStep(info::kOk)});
    press(resources::mainwin::kOpen);
}

bool ProgramTest::enabled(int id) const {
    return main->item(id).enabled();
}
std::string ProgramTest::field(int id) const {
    return main->item(id).text();
}
std::vector<std::string> ProgramTest::list(int id) const {
    return platform::entryTexts(main->item(id).items());
}

}  // namespace kavrel::testing
