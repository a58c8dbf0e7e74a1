// Help and file selection: what the commands ask of the outside services.
#pragma once

#include <string>

#include "platform/window.h"

namespace kavrel::shell {

// Asks the user for a data file; `file` holds the chosen path, or stays empty when the
// user chose none.
void PickDataFile(platform::Window& window, std::string& file);
// Opens the program's help at its contents.
void ShowProgramHelp(platform::Window& window);

}  // namespace kavrel::shell
