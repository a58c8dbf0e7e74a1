#include "shell/services.h"

#include "platform/services.h"

namespace kavrel::shell {

void PickDataFile(platform::Window& window, std::string& file) {
    file = platform::pickFile(window);
}

void ShowProgramHelp(platform::Window& window) {
    platform::showHelp(&window, platform::HelpCommand::Contents, 0);
}

}  // namespace kavrel::shell
