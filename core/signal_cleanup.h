// Files the program removes when SIGINT, SIGTERM or SIGHUP ends it: the temporary files
// of a save in progress, the copy of standard input. Where the signal's action was the
// default one, the handler unlinks every path registered at that moment, then ends the
// program as the signal would have. A signal that had a handler of its own when the
// first path was registered is handed on to it, and nothing is unlinked (that handler
// may let the program go on); a signal that was ignored stays ignored.
#pragma once

#include <filesystem>

namespace kavrel::core {

// Registers `path` (absolute, or relative to a working directory that does not change)
// for removal. False when it cannot be: no slot free of the few there are, or a path
// longer than PATH_MAX; the file is then left where it is.
bool removeOnSignal(const std::filesystem::path& path) noexcept;
// Drops the registration of `path`, if it has one; call it once the file is gone or
// renamed. A path registered twice needs two calls.
void forgetOnSignal(const std::filesystem::path& path) noexcept;

}  // namespace kavrel::core
