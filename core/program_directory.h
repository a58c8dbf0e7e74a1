// The program directory: where the results and matrix files are written. $KAVREL_DIR
// when it is set, otherwise $HOME/kavrel; a front end may name another one for its run.
// The program never creates it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavrel::core {

std::filesystem::path programDirectory();
// Names the directory for the rest of the run (an empty path goes back to the default).
void setProgramDirectory(std::filesystem::path directory);
// A file of the program directory.
std::filesystem::path programFile(std::string_view name);

// A text of the program with the directory it names (c:\kavrel, a file in it, or the
// quoted directory name "kavrel") replaced by the directory actually used.
std::string withProgramDirectory(std::string_view text);

}  // namespace kavrel::core
